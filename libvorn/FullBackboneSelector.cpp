/*
 * Matches whole atom names case-sensitively, so "CB" and "OXT" are refused; the atom must not be
 * null.
 */
#include "libvorn/FullBackboneSelector.h"

#include <string>

#include "libvorn/Atom.h"

namespace vorn {

bool FullBackboneSelector::acceptAtom(const Atom* atom) const {
  const std::string name = atom->getIdentifier();
  return name == "N" || name == "CA" || name == "C" || name == "O";
}

}  // namespace vorn
