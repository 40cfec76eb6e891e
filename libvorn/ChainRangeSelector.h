#ifndef TRACEFIT_LIBVORN_CHAINRANGESELECTOR_H
#define TRACEFIT_LIBVORN_CHAINRANGESELECTOR_H

#include "libvorn/IdentifierRangeSelector.h"

namespace vorn {

// Accepts the chains whose identifier lies in the closed range [start, end],
// compared as strings (see IdentifierRangeSelector).
class ChainRangeSelector : public IdentifierRangeSelector<ChainRangeSelector> {
 public:
  using IdentifierRangeSelector::IdentifierRangeSelector;

  bool acceptChain(const Chain* chain) const override;
};

}  // namespace vorn

#endif
