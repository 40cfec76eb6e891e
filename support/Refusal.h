#ifndef TRACEFIT_SUPPORT_REFUSAL_H
#define TRACEFIT_SUPPORT_REFUSAL_H

#include <stdexcept>
#include <string>

// A run that cannot go on (an unreadable or missing file, a trace too short
// to fit, a model or chain the file lacks, an output that cannot be
// written). It carries the message exactly as the command line prints it,
// line breaks included; the program prints it and exits with status 1, and
// a program using the library gets it as an exception.
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const std::string& message) : std::runtime_error(message), message(message) {}

  // The message as printed, leading and trailing line breaks included.
  const std::string& text() const { return message; }

 private:
  std::string message;
};

#endif
