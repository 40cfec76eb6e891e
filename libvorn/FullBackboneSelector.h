#ifndef TRACEFIT_LIBVORN_FULLBACKBONESELECTOR_H
#define TRACEFIT_LIBVORN_FULLBACKBONESELECTOR_H

#include "libvorn/CopyableSelector.h"

namespace vorn {

// Accepts the main-chain atoms N, CA, C and the carbonyl oxygen O.
class FullBackboneSelector : public CopyableSelector<FullBackboneSelector> {
 public:
  bool acceptAtom(const Atom* atom) const override;
};

}  // namespace vorn

#endif
