/*
 * Hands the chain to the inherited range test by reference, so the pointer must not be null.
 */
#include "libvorn/ChainRangeSelector.h"

#include "libvorn/Chain.h"

namespace vorn {

bool ChainRangeSelector::acceptChain(const Chain* chain) const { return inRange(*chain); }

}  // namespace vorn
