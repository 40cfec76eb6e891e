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

// The message that refuses a run for the reason: "Error: " and the reason
// on a line of its own (a progress line may still be open), then a line
// break.
std::string errorMessage(const std::string& reason);

// Refuses the run for the reason, shaped by errorMessage: throws a Refusal,
// which the program prints before it exits with status 1 and a program using
// the library receives. The way the tool's own code refuses.
[[noreturn]] void fail(const std::string& reason);
// The same with a message worded in full, for the refusals whose words the
// tool has always printed as they are ("File ... does not exist ...").
[[noreturn]] void failVerbatim(const std::string& message);

#endif
