#include "libvorn/Model.h"

#include "libvorn/Children.h"

namespace vorn {

Model::Model() : Model("void") {}

Model::Model(const std::string& identifier)
    : GenericData(ModelType, identifier), _parent(nullptr) {}

Model::Model(const Model& other) : GenericData(other) { copyFrom(other); }

Model& Model::operator=(const Model& other) {
  if (this == &other) return *this;
  GenericData::operator=(other);
  _type = ModelType;
  copyFrom(other);
  return *this;
}

void Model::copyFrom(const Model& other) {
  _selector = other._selector;
  _parent = other._parent;
  children::copyInto(_chains, other._chains, this);
  _chain_index = other._chain_index;
}

void Model::addChain(const std::shared_ptr<Chain>& chain) {
  children::appendUnique(_chains, _chain_index, chain, this,
                         "This chain has an ID that already exists");
}

Chain Model::operator[](const std::string& identifier) const {
  return children::findVisible(_chains, _selector, identifier, "Chain identifier not found");
}

Atom Model::operator[](int index) const { return getAtoms().at(index); }

std::vector<Atom> Model::getAtoms() const {
  std::vector<Atom> atoms;
  for (const auto& chain : _chains) {
    if (!_selector.acceptChain(chain.get())) continue;
    auto part = chain->getAtoms();
    atoms.insert(atoms.end(), part.begin(), part.end());
  }
  return atoms;
}

// A chain none of whose residues shows an atom does not count as part of
// the model.
bool Model::showsResidues(const Chain& chain) const {
  return _selector.acceptChain(&chain) && chain.getNumberOfResidues() != 0;
}

size_t Model::getNumberOfChains() const {
  size_t count = 0;
  for (const auto& chain : _chains) {
    if (showsResidues(*chain)) count++;
  }
  return count;
}

size_t Model::getNumberOfResidues() const {
  size_t count = 0;
  for (const auto& chain : _chains) {
    if (_selector.acceptChain(chain.get())) count += chain->getNumberOfResidues();
  }
  return count;
}

size_t Model::getNumberOfAtoms() const {
  size_t count = 0;
  for (const auto& chain : _chains) {
    if (_selector.acceptChain(chain.get())) count += chain->getNumberOfAtoms();
  }
  return count;
}

std::vector<std::string> Model::getChainIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const auto& chain : _chains) {
    if (showsResidues(*chain)) identifiers.push_back(chain->getIdentifier());
  }
  return identifiers;
}

std::string Model::sequence() const {
  std::string letters;
  letters.reserve(getNumberOfResidues());
  for (const auto& chain : _chains) {
    if (_selector.acceptChain(chain.get())) letters += chain->sequence();
  }
  return letters;
}

ProteinStructure* Model::getParent() const { return _parent; }

void Model::setParent(ProteinStructure* parent) { _parent = parent; }

Model* Model::select(const Selector& selector) {
  _selector.push(selector.copy());
  for (auto& chain : _chains) chain->select(selector);
  return this;
}

Model* Model::clearSelection() {
  _selector.clear();
  for (auto& chain : _chains) chain->clearSelection();
  return this;
}

Model* Model::undoLastSelection() {
  _selector.pop();
  for (auto& chain : _chains) chain->undoLastSelection();
  return this;
}

Model::iterator Model::begin() { return iterator(_chains.begin(), _chains.end(), _selector); }

Model::iterator Model::end() { return iterator(_chains.end(), _chains.end(), _selector); }

Model::const_iterator Model::begin() const {
  return const_iterator(_chains.cbegin(), _chains.cend(), _selector);
}

Model::const_iterator Model::end() const {
  return const_iterator(_chains.cend(), _chains.cend(), _selector);
}

}  // namespace vorn
