#ifndef TRACEFIT_LIBVORN_CASELECTOR_H
#define TRACEFIT_LIBVORN_CASELECTOR_H

#include "libvorn/CopyableSelector.h"

namespace vorn {

// Accepts only the C-alpha atoms (atom name exactly "CA").
class CASelector : public CopyableSelector<CASelector> {
 public:
  bool acceptAtom(const Atom* atom) const override;
};

}  // namespace vorn

#endif
