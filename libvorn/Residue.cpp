#include "libvorn/Residue.h"

#include "libvorn/exceptions/ExistenceError.h"

namespace vorn {

Residue::Residue() : Residue("void") {}

// A residue that was never named reads as an unknown residue, 'X'.
Residue::Residue(const std::string& identifier)
    : ContainerLevel(ResidueType, identifier), _code('X'), _parent(nullptr) {}

Residue::Residue(const Residue& other) : ContainerLevel(other) { copyFrom(other); }

Residue& Residue::operator=(const Residue& other) {
  if (this == &other) return *this;
  ContainerLevel::operator=(other);
  copyFrom(other);
  return *this;
}

void Residue::copyFrom(const Residue& other) {
  _name = other._name;
  _code = other._code;
  _full_name = other._full_name;
  _parent = other._parent;
  _stated_confidence = other._stated_confidence;
  _selector = other._selector;
  copyChildrenFrom(other);
}

// Only the first atom of a name is compared, so a third location whose
// indicator differs from the first atom's is taken even if it repeats the
// second's.
void Residue::addAtom(const std::shared_ptr<Atom>& atom) {
  const std::string identifier = atom->getIdentifier();
  const size_t first = findChild(identifier);
  if (first == IdentifierIndex::npos) {
    appendChild(atom);
    return;
  }
  Atom& existing = *_atoms[first];
  if (existing.getAlternateLocation() == atom->getAlternateLocation()) {
    throw ExistenceError("This atom has an ID that already exists", identifier);
  }
  atom->setParent(this);
  existing.addAlternate(atom);
}

std::vector<std::string> Residue::getAtomIdentifiers() const {
  return visibleIdentifiers(anyChild);
}

std::string Residue::sequence() const {
  if (getNumberOfAtoms() == 0) return "";
  return std::string(1, _code);
}

std::string Residue::getName() const { return _name; }

char Residue::getSequenceCode() const { return _code; }

std::string Residue::getLongName() const { return _full_name; }

Chain* Residue::getParent() const { return _parent; }

void Residue::setParent(Chain* parent) { _parent = parent; }

void Residue::setName(const std::string& name, const char& code, const std::string& full_name) {
  _name = name;
  _code = code;
  _full_name = full_name;
}

}  // namespace vorn
