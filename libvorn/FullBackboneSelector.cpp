#include "libvorn/FullBackboneSelector.h"

#include <string>

#include "libvorn/Atom.h"

namespace vorn {

bool FullBackboneSelector::acceptModel(const Model*) const { return true; }

bool FullBackboneSelector::acceptChain(const Chain*) const { return true; }

bool FullBackboneSelector::acceptResidue(const Residue*) const { return true; }

bool FullBackboneSelector::acceptAtom(const Atom* atom) const {
  const std::string name = atom->getIdentifier();
  return name == "N" || name == "CA" || name == "C" || name == "O";
}

Selector* FullBackboneSelector::copy() const { return new FullBackboneSelector(*this); }

}  // namespace vorn
