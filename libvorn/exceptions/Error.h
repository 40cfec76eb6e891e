#ifndef TRACEFIT_LIBVORN_EXCEPTIONS_ERROR_H
#define TRACEFIT_LIBVORN_EXCEPTIONS_ERROR_H

#include <exception>
#include <string>

namespace vorn {

// Common base of the structure library's errors: a fixed reason, and in the
// derived types the offending value. The text of what() is composed once and
// held by the object, so the pointer it returns stays valid.
class Error : public std::exception {
 public:
  Error();
  explicit Error(const std::string& reason);
  ~Error() override = default;

  const char* what() const noexcept override;

 protected:
  std::string _reason;
  std::string _message;
};

}  // namespace vorn

#endif
