#ifndef TRACEFIT_LIBVORN_COPYABLESELECTOR_H
#define TRACEFIT_LIBVORN_COPYABLESELECTOR_H

#include "libvorn/Selector.h"

namespace vorn {

// Gives a concrete selector its copy(): the one place where a selector is
// cloned, so that no selector can forget to copy its own fields.
template <class Concrete>
class CopyableSelector : public Selector {
 public:
  Selector* copy() const override { return new Concrete(static_cast<const Concrete&>(*this)); }
};

}  // namespace vorn

#endif
