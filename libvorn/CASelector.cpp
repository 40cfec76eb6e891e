#include "libvorn/CASelector.h"

#include <string>

#include "libvorn/Atom.h"

namespace vorn {

bool CASelector::acceptModel(const Model*) const { return true; }

bool CASelector::acceptChain(const Chain*) const { return true; }

bool CASelector::acceptResidue(const Residue*) const { return true; }

bool CASelector::acceptAtom(const Atom* atom) const {
  const std::string name = atom->getIdentifier();
  return name == "CA";
}

Selector* CASelector::copy() const { return new CASelector(*this); }

}  // namespace vorn
