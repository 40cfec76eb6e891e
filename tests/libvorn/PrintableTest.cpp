// Text quoted in one-line messages: what each form escapes and what it
// leaves as written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvorn/Printable.h"

namespace {

struct Case {
  std::string text, printable, ascii;
};

TEST(Printable, EscapesWhatWouldBreakTheLine) {
  const std::vector<Case> cases = {
      {"1abc.pdb", "1abc.pdb", "1abc.pdb"},
      {"a\nb\r", "a\\x0ab\\x0d", "a\\x0ab\\x0d"},
      {std::string("\x1b[2J\x7f", 5), "\\x1b[2J\\x7f", "\\x1b[2J\\x7f"},
      {std::string("US\0R", 4), "US\\x00R", "US\\x00R"},
      // A name in UTF-8 reads as written; a record name may not hold it.
      {"prot\xc3\xa9ine", "prot\xc3\xa9ine", "prot\\xc3\\xa9ine"},
      {"\xff", "\xff", "\\xff"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vorn::printable(c.text), c.printable) << c.printable;
    EXPECT_EQ(vorn::printableAscii(c.text), c.ascii) << c.ascii;
  }
}

}  // namespace
