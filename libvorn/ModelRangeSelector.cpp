/*
 * Accepts a model by handing it to the base's identifier range test.
 */
#include "libvorn/ModelRangeSelector.h"

#include "libvorn/Model.h"

namespace vorn {

bool ModelRangeSelector::acceptModel(const Model* model) const { return inRange(*model); }

}  // namespace vorn
