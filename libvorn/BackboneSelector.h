#ifndef TRACEFIT_LIBVORN_BACKBONESELECTOR_H
#define TRACEFIT_LIBVORN_BACKBONESELECTOR_H

#include "libvorn/CopyableSelector.h"

namespace vorn {

// Accepts the main-chain atoms N, CA and C (exact, case-sensitive names).
class BackboneSelector : public CopyableSelector<BackboneSelector> {
 public:
  bool acceptAtom(const Atom* atom) const override;
};

}  // namespace vorn

#endif
