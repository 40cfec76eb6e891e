/*
 * Pins the exact text what() gives for the library's errors: the reason, then the offender after a
 * colon, then, for parser errors, the line number. It also checks that this text stays put between
 * calls and survives copying and throwing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libvorn/exceptions/Error.h"
#include "libvorn/exceptions/ExistenceError.h"
#include "libvorn/exceptions/ParserError.h"

namespace {

TEST(ErrorText, ComposesReasonOffenderAndLine) {
  struct Case {
    // A reference keeps each derived error whole, where a value would slice it to its base; the
    // errors must therefore outlive the table.
    const vorn::Error& error;
    std::string text;
  };
  vorn::Error plain("Something failed");
  vorn::ParserError invalid("Invalid Record", "USER", 3);
  vorn::ParserError converted("Duplicate model identifier: 2", "x.pdb", 57);
  // Separators stay even when the parts are empty, giving ":  on line: 0".
  vorn::ParserError empty;
  vorn::ExistenceError missing("Chain identifier not found", "B");
  vorn::ExistenceError emptyExistence;
  vorn::Error emptyError;
  for (const Case& c :
       std::vector<Case>{{plain, "Something failed"},
                         {invalid, "Invalid Record: USER on line: 3"},
                         {converted, "Duplicate model identifier: 2: x.pdb on line: 57"},
                         {empty,
                          ": "
                          " on line: 0"},
                         {missing, "Chain identifier not found: B"},
                         {emptyExistence, ": "},
                         {emptyError, ""}}) {
    EXPECT_EQ(std::string(c.error.what()), c.text);
  }
}

TEST(ErrorText, StaysValidAcrossCallsAndCopies) {
  vorn::ParserError error("File is empty", "a.pdb", 0);
  const char* first = error.what();
  const char* second = error.what();
  // Compares addresses, not characters, so a second call must return the same buffer.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "File is empty: a.pdb on line: 0");
  vorn::ParserError copy = error;
  EXPECT_STREQ(copy.what(), first);
  try {
    throw vorn::ExistenceError("This atom has an ID that already exists", "CA");
  } catch (const std::exception& caught) {
    // Read through the standard base class, so the text depends on the virtual what().
    EXPECT_STREQ(caught.what(), "This atom has an ID that already exists: CA");
  }
}

}  // namespace
