/*
 * Replaces the base's message with reason and offender, so "Missing" and "A" give "Missing: A".
 */
#include "libvorn/exceptions/ExistenceError.h"

namespace vorn {

ExistenceError::ExistenceError() : ExistenceError("", "") {}

ExistenceError::ExistenceError(const std::string& reason, const std::string& offender)
    : Error(reason), _offender(offender) {
  _message = reason + ": " + offender;
}

}  // namespace vorn
