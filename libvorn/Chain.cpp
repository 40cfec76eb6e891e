#include "libvorn/Chain.h"

#include "libvorn/Children.h"

namespace vorn {

Chain::Chain() : Chain("void") {}

Chain::Chain(const std::string& identifier)
    : GenericData(ChainType, identifier), _parent(nullptr) {}

Chain::Chain(const Chain& other) : GenericData(other) { copyFrom(other); }

Chain& Chain::operator=(const Chain& other) {
  if (this == &other) return *this;
  GenericData::operator=(other);
  _type = ChainType;
  copyFrom(other);
  return *this;
}

// The hetero-atom entries are shared with the source, not copied.
void Chain::copyFrom(const Chain& other) {
  _hetatoms = other._hetatoms;
  _parent = other._parent;
  _selector = other._selector;
  children::copyInto(_residues, other._residues, this);
  _residue_index = other._residue_index;
}

void Chain::addResidue(const std::shared_ptr<Residue>& residue) {
  children::appendUnique(_residues, _residue_index, residue, this,
                         "This residue has an ID that already exists");
}

Residue Chain::operator[](const std::string& identifier) const {
  return children::findVisible(_residues, _selector, identifier, "Residue identifier not found");
}

Atom Chain::operator[](int index) const { return getAtoms().at(index); }

std::vector<Atom> Chain::getAtoms() const {
  std::vector<Atom> atoms;
  for (const auto& residue : _residues) {
    if (!_selector.acceptResidue(residue.get())) continue;
    auto part = residue->getAtoms();
    atoms.insert(atoms.end(), part.begin(), part.end());
  }
  return atoms;
}

// A residue whose atoms are all hidden does not count as part of the chain.
bool Chain::showsAtoms(const Residue& residue) const {
  return _selector.acceptResidue(&residue) && residue.getNumberOfAtoms() != 0;
}

size_t Chain::getNumberOfResidues() const {
  size_t count = 0;
  for (const auto& residue : _residues) {
    if (showsAtoms(*residue)) count++;
  }
  return count;
}

size_t Chain::getNumberOfAtoms() const {
  size_t count = 0;
  for (const auto& residue : _residues) {
    if (_selector.acceptResidue(residue.get())) count += residue->getNumberOfAtoms();
  }
  return count;
}

std::vector<std::string> Chain::getResidueIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const auto& residue : _residues) {
    if (showsAtoms(*residue)) identifiers.push_back(residue->getIdentifier());
  }
  return identifiers;
}

std::string Chain::sequence() const {
  std::string letters;
  letters.reserve(getNumberOfResidues());
  for (const auto& residue : _residues) {
    if (showsAtoms(*residue)) letters += residue->getSequenceCode();
  }
  return letters;
}

Model* Chain::getParent() const { return _parent; }

void Chain::setParent(Model* parent) { _parent = parent; }

Chain* Chain::select(const Selector& selector) {
  _selector.push(selector.copy());
  for (auto& residue : _residues) residue->select(selector);
  return this;
}

Chain* Chain::clearSelection() {
  _selector.clear();
  for (auto& residue : _residues) residue->clearSelection();
  return this;
}

Chain* Chain::undoLastSelection() {
  _selector.pop();
  for (auto& residue : _residues) residue->undoLastSelection();
  return this;
}

Chain::iterator Chain::begin() { return iterator(_residues.begin(), _residues.end(), _selector); }

Chain::iterator Chain::end() { return iterator(_residues.end(), _residues.end(), _selector); }

Chain::const_iterator Chain::begin() const {
  return const_iterator(_residues.cbegin(), _residues.cend(), _selector);
}

Chain::const_iterator Chain::end() const {
  return const_iterator(_residues.cend(), _residues.cend(), _selector);
}

}  // namespace vorn
