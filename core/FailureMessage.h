#ifndef TRACEFIT_CORE_FAILUREMESSAGE_H
#define TRACEFIT_CORE_FAILUREMESSAGE_H

#include <string>

// The text the program prints for the exception being handled (call it only
// inside a catch block), which ended a run on the structure file at the
// path: a refusal's own message, or one line naming the file and the reason,
// the file name and reason shown printable. Starts with a line break, since
// a failure can arrive while a progress line is still open, and ends with
// one.
std::string failureMessage(const std::string& path);

#endif
