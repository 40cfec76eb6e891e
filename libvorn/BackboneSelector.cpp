#include "libvorn/BackboneSelector.h"

#include <string>

#include "libvorn/Atom.h"

namespace vorn {

bool BackboneSelector::acceptModel(const Model*) const { return true; }

bool BackboneSelector::acceptChain(const Chain*) const { return true; }

bool BackboneSelector::acceptResidue(const Residue*) const { return true; }

bool BackboneSelector::acceptAtom(const Atom* atom) const {
  const std::string name = atom->getIdentifier();
  return name == "N" || name == "CA" || name == "C";
}

Selector* BackboneSelector::copy() const { return new BackboneSelector(*this); }

}  // namespace vorn
