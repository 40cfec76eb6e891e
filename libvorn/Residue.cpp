#include "libvorn/Residue.h"

#include "libvorn/Children.h"
#include "libvorn/exceptions/ExistenceError.h"

namespace vorn {

Residue::Residue() : Residue("void") {}

// A residue that was never named reads as an unknown residue, 'X'.
Residue::Residue(const std::string& identifier)
    : GenericData(ResidueType, identifier), _code('X'), _parent(nullptr) {}

Residue::Residue(const Residue& other) : GenericData(other) { copyFrom(other); }

Residue& Residue::operator=(const Residue& other) {
  if (this == &other) return *this;
  GenericData::operator=(other);
  _type = ResidueType;
  copyFrom(other);
  return *this;
}

void Residue::copyFrom(const Residue& other) {
  _name = other._name;
  _code = other._code;
  _full_name = other._full_name;
  _parent = other._parent;
  _selector = other._selector;
  children::copyInto(_atoms, other._atoms, this);
  _atom_index = other._atom_index;
}

// Only the first atom of a name is compared, so a third location whose
// indicator differs from the first atom's is taken even if it repeats the
// second's.
void Residue::addAtom(const std::shared_ptr<Atom>& atom) {
  const std::string identifier = atom->getIdentifier();
  const size_t first = _atom_index.find(_atoms, identifier);
  if (first == IdentifierIndex::npos) {
    atom->setParent(this);
    _atoms.push_back(atom);
    _atom_index.appended(_atoms);
    return;
  }
  Atom& existing = *_atoms[first];
  if (existing.getAlternateLocation() == atom->getAlternateLocation()) {
    throw ExistenceError("This atom has an ID that already exists", identifier);
  }
  atom->setParent(this);
  existing.addAlternate(atom);
}

Atom Residue::operator[](const std::string& identifier) const {
  return children::findVisible(_atoms, _selector, identifier, "Atom identifier not found");
}

Atom Residue::operator[](int index) const { return getAtoms().at(index); }

std::vector<Atom> Residue::getAtoms() const {
  std::vector<Atom> atoms;
  for (const auto& atom : _atoms) {
    if (_selector.acceptAtom(atom.get())) atoms.push_back(*atom);
  }
  return atoms;
}

size_t Residue::getNumberOfAtoms() const {
  size_t count = 0;
  for (const auto& atom : _atoms) {
    if (_selector.acceptAtom(atom.get())) count++;
  }
  return count;
}

std::vector<std::string> Residue::getAtomIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const auto& atom : _atoms) {
    if (_selector.acceptAtom(atom.get())) identifiers.push_back(atom->getIdentifier());
  }
  return identifiers;
}

std::string Residue::sequence() const {
  if (getNumberOfAtoms() == 0) return "";
  return std::string(1, _code);
}

std::string Residue::getName() const { return _name; }

char Residue::getSequenceCode() const { return _code; }

std::string Residue::getLongName() const { return _full_name; }

void Residue::setName(const std::string& name, const char& code, const std::string& full_name) {
  _name = name;
  _code = code;
  _full_name = full_name;
}

Chain* Residue::getParent() const { return _parent; }

void Residue::setParent(Chain* parent) { _parent = parent; }

// Atoms carry no selection of their own, so a residue only pushes.
Residue* Residue::select(const Selector& selector) {
  _selector.push(selector.copy());
  return this;
}

Residue* Residue::clearSelection() {
  _selector.clear();
  return this;
}

Residue* Residue::undoLastSelection() {
  _selector.pop();
  return this;
}

Residue::iterator Residue::begin() { return iterator(_atoms.begin(), _atoms.end(), _selector); }

Residue::iterator Residue::end() { return iterator(_atoms.end(), _atoms.end(), _selector); }

Residue::const_iterator Residue::begin() const {
  return const_iterator(_atoms.cbegin(), _atoms.cend(), _selector);
}

Residue::const_iterator Residue::end() const {
  return const_iterator(_atoms.cend(), _atoms.cend(), _selector);
}

}  // namespace vorn
