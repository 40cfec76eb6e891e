/*
 * Holds the chains of one model and answers questions about them through the shared container
 * base, which does the storing, lookup and counting. Chain counts and identifier lists pass a
 * filter that leaves out chains showing no residues, whereas the lookup by identifier does not
 * apply it. The parent is a plain pointer that a model never deletes.
 */
#include "libvorn/Model.h"

namespace vorn {

Model::Model() : Model("void") {}

Model::Model(const std::string& identifier)
    : ContainerLevel(ModelType, identifier), _parent(nullptr) {}

Model::Model(const Model& other)
    : ContainerLevel(other), _selector(other._selector), _parent(other._parent) {
  copyChildrenFrom(other);
}

Model& Model::operator=(const Model& other) {
  if (this == &other) return *this;
  ContainerLevel::operator=(other);
  _selector = other._selector;
  // The copy points at the same parent as its source until setParent changes it.
  _parent = other._parent;
  // Without the self-assignment check above, this would copy the chains from the very object being
  // overwritten.
  copyChildrenFrom(other);
  return *this;
}

void Model::addChain(const std::shared_ptr<Chain>& chain) { addChild(chain); }

void Model::insertChainAfter(const Chain* previous, const std::shared_ptr<Chain>& chain) {
  insertChildAfter(previous, chain);
}

bool Model::holdsChain(const std::string& identifier) const { return holdsChild(identifier); }

// A chain none of whose residues shows an atom does not count as part of
// the model.
bool Model::showsResidues(const Chain& chain) { return chain.getNumberOfResidues() != 0; }

size_t Model::getNumberOfChains() const { return countVisible(showsResidues); }

size_t Model::getNumberOfResidues() const { return sumOverVisible(&Chain::getNumberOfResidues); }

std::vector<std::string> Model::getChainIdentifiers() const {
  return visibleIdentifiers(showsResidues);
}

std::string Model::sequence() const { return joinedSequences(); }

ProteinStructure* Model::getParent() const { return _parent; }

void Model::setParent(ProteinStructure* parent) { _parent = parent; }

}  // namespace vorn
