/*
 * Answers the residue question by the inherited range test; the pointer must not be null.
 */
#include "libvorn/ResidueRangeSelector.h"

#include "libvorn/Residue.h"

namespace vorn {

bool ResidueRangeSelector::acceptResidue(const Residue* residue) const { return inRange(*residue); }

}  // namespace vorn
