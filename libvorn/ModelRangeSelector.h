#ifndef TRACEFIT_LIBVORN_MODELRANGESELECTOR_H
#define TRACEFIT_LIBVORN_MODELRANGESELECTOR_H

#include "libvorn/IdentifierRangeSelector.h"

namespace vorn {

// Accepts the models whose identifier lies in the closed range [start, end],
// compared as strings (see IdentifierRangeSelector).
class ModelRangeSelector : public IdentifierRangeSelector<ModelRangeSelector> {
 public:
  using IdentifierRangeSelector::IdentifierRangeSelector;

  bool acceptModel(const Model* model) const override;
};

}  // namespace vorn

#endif
