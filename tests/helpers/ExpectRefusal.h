#ifndef TRACEFIT_TESTS_HELPERS_EXPECTREFUSAL_H
#define TRACEFIT_TESTS_HELPERS_EXPECTREFUSAL_H

// Checks that a call refuses with exactly the given message (the text the
// program prints for the refusal before it exits with status 1), and that it
// refuses by throwing rather than by ending the process.

#include <gtest/gtest.h>

#include <string>

#include "support/Refusal.h"

namespace testing_support {

template <typename Call>
void expectRefusal(Call call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no refusal; expected " << ::testing::PrintToString(message);
  } catch (const Refusal& refusal) {
    EXPECT_EQ(consoleText(refusal), message);
  }
}

}  // namespace testing_support

#endif
