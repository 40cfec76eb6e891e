/*
 * Keeps an atom only when its identifier equals "CA" exactly, so "ca" or a blank-padded " CA " is
 * rejected.
 */
#include "libvorn/CASelector.h"

#include <string>

#include "libvorn/Atom.h"

namespace vorn {

bool CASelector::acceptAtom(const Atom* atom) const {
  const std::string name = atom->getIdentifier();
  return name == "CA";
}

}  // namespace vorn
