#include "libvorn/Selector.h"

namespace vorn {

Selector::~Selector() = default;

}  // namespace vorn
