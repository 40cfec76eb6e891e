#ifndef TRACEFIT_TESTS_SUPPORT_EXPECTREFUSAL_H
#define TRACEFIT_TESTS_SUPPORT_EXPECTREFUSAL_H

// Checks that a call ends the process with status 1 after printing exactly
// the given message on standard output (the tool's way of refusing).

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace testing_support {

// A regular expression matching the text and nothing else.
inline std::string exactly(const std::string& text) {
  std::string pattern = "^";
  for (char c : text) {
    if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// Death tests read standard error, so the child sends its standard output
// there before the call.
template <typename Call>
void expectRefusal(Call call, const std::string& message) {
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        call();
      },
      ::testing::ExitedWithCode(1), exactly(message));
}

}  // namespace testing_support

#endif
