#ifndef TRACEFIT_LIBVORN_EXCEPTIONS_EXISTENCEERROR_H
#define TRACEFIT_LIBVORN_EXCEPTIONS_EXISTENCEERROR_H

#include <string>

#include "libvorn/exceptions/Error.h"

namespace vorn {

// An identifier that is missing from, or duplicated in, the structure tree.
class ExistenceError : public Error {
 public:
  ExistenceError();
  ExistenceError(const std::string& reason, const std::string& offender);

  const std::string& getOffender() const { return _offender; }

 private:
  std::string _offender;
};

}  // namespace vorn

#endif
