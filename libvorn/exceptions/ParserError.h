#ifndef TRACEFIT_LIBVORN_EXCEPTIONS_PARSERERROR_H
#define TRACEFIT_LIBVORN_EXCEPTIONS_PARSERERROR_H

#include <string>

#include "libvorn/exceptions/Error.h"

namespace vorn {

// A structure file that cannot be read: the offender is the file name (or
// the record name of an unknown record), the line is zero-based.
class ParserError : public Error {
 public:
  ParserError();
  ParserError(const std::string& reason, const std::string& offender, unsigned long line_number);
  // An error that no line can be named for (a damaged compressed stream, a
  // value of a table): the message says no line.
  ParserError(const std::string& reason, const std::string& offender);

  const std::string& getOffender() const { return _offender; }
  unsigned long getLineNumber() const { return _line_number; }

 private:
  std::string _offender;
  unsigned long _line_number;
};

}  // namespace vorn

#endif
