/*
 * Tests an atom by name alone, ignoring element and residue.
 */
#include "libvorn/BackboneSelector.h"

#include <string>

#include "libvorn/Atom.h"

namespace vorn {

bool BackboneSelector::acceptAtom(const Atom* atom) const {
  const std::string name = atom->getIdentifier();
  // Names must come trimmed: " CA " fails.
  return name == "N" || name == "CA" || name == "C";
}

}  // namespace vorn
