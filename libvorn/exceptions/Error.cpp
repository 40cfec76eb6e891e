/*
 * Sets the message to the bare reason, which derived constructors then overwrite.
 */
#include "libvorn/exceptions/Error.h"

namespace vorn {

Error::Error() = default;

Error::Error(const std::string& reason) : _reason(reason), _message(reason) {}

const char* Error::what() const noexcept { return _message.c_str(); }

}  // namespace vorn
