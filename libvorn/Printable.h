#ifndef TRACEFIT_LIBVORN_PRINTABLE_H
#define TRACEFIT_LIBVORN_PRINTABLE_H

// Text from a file or the command line as it may appear in a one-line
// message: escaped bytes are written "\xHH" (two lower-case hex digits).

#include <string>

namespace vorn {

// Control characters (a newline, a carriage return, an escape, ...) and DEL
// escaped, so that a message quoting a file name or text from a file stays
// one line and does not act on the terminal. Other bytes pass unchanged: a
// name in UTF-8 reads as written.
std::string printable(const std::string& text);

// Every byte outside printable ASCII escaped, for text that need not be text
// at all: what a reader takes for a record name in a binary file may hold
// NUL bytes and broken UTF-8.
std::string printableAscii(const std::string& text);

}  // namespace vorn

#endif
