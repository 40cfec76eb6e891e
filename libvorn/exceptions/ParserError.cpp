/*
 * Composes the message in two forms, with the line number and without it.
 */
#include "libvorn/exceptions/ParserError.h"

namespace vorn {

ParserError::ParserError() : ParserError("", "", 0) {}

ParserError::ParserError(const std::string& reason, const std::string& offender,
                         unsigned long line_number)
    : Error(reason), _offender(offender), _line_number(line_number) {
  _message = reason + ": " + offender + " on line: " + std::to_string(line_number);
}

// The stored line is 0 here too, so only the message tells this from an error on the first line.
ParserError::ParserError(const std::string& reason, const std::string& offender)
    : Error(reason), _offender(offender), _line_number(0) {
  _message = reason + ": " + offender;
}

}  // namespace vorn
