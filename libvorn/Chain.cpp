#include "libvorn/Chain.h"

namespace vorn {

Chain::Chain() : Chain("void") {}

Chain::Chain(const std::string& identifier)
    : ContainerLevel(ChainType, identifier), _parent(nullptr) {}

// The hetero-atom entries are shared with the source, not copied.
Chain::Chain(const Chain& other)
    : ContainerLevel(other),
      _hetatoms(other._hetatoms),
      _parent(other._parent),
      _selector(other._selector) {
  copyChildrenFrom(other);
}

Chain& Chain::operator=(const Chain& other) {
  if (this == &other) return *this;
  ContainerLevel::operator=(other);
  _hetatoms = other._hetatoms;
  _parent = other._parent;
  _selector = other._selector;
  copyChildrenFrom(other);
  return *this;
}

void Chain::addResidue(const std::shared_ptr<Residue>& residue) { addChild(residue); }

void Chain::insertResidueAfter(const Residue* previous, const std::shared_ptr<Residue>& residue) {
  insertChildAfter(previous, residue);
}

bool Chain::holdsResidue(const std::string& identifier) const { return holdsChild(identifier); }

// A residue whose atoms are all hidden does not count as part of the chain.
bool Chain::showsAtoms(const Residue& residue) { return residue.getNumberOfAtoms() != 0; }

size_t Chain::getNumberOfResidues() const { return countVisible(showsAtoms); }

std::vector<std::string> Chain::getResidueIdentifiers() const {
  return visibleIdentifiers(showsAtoms);
}

// A residue without visible atoms gives no letter (see Residue::sequence).
std::string Chain::sequence() const { return joinedSequences(); }

Model* Chain::getParent() const { return _parent; }

void Chain::setParent(Model* parent) { _parent = parent; }

}  // namespace vorn
