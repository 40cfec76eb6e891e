#ifndef TRACEFIT_LIBVORN_DEFAULTSELECTOR_H
#define TRACEFIT_LIBVORN_DEFAULTSELECTOR_H

#include "libvorn/CopyableSelector.h"

namespace vorn {

// Accepts everything: every question keeps the answer of Selector.
class DefaultSelector : public CopyableSelector<DefaultSelector> {};

}  // namespace vorn

#endif
