#ifndef TRACEFIT_LIBVORN_RESIDUERANGESELECTOR_H
#define TRACEFIT_LIBVORN_RESIDUERANGESELECTOR_H

#include "libvorn/IdentifierRangeSelector.h"

namespace vorn {

// Accepts the residues whose identifier lies in the closed range [start, end],
// compared as strings (see IdentifierRangeSelector).
class ResidueRangeSelector : public IdentifierRangeSelector<ResidueRangeSelector> {
 public:
  using IdentifierRangeSelector::IdentifierRangeSelector;

  bool acceptResidue(const Residue* residue) const override;
};

}  // namespace vorn

#endif
