#include <gtest/gtest.h>

#include <string>

#include "support/Refusal.h"

// A refusal carries its reason alone; the console frames it by its kind.
TEST(Refusal, ConsoleFramesTheReasonByItsKind) {
  struct Case {
    RefusalKind kind;
    std::string console;
  };
  for (const Case& c : {
           Case{RefusalKind::UNFIT, "\nError: why ...\n"},
           Case{RefusalKind::MISSING, "\nFile why ...\n"},
           Case{RefusalKind::UNREADABLE, "\nError: why\n"},
           Case{RefusalKind::REQUEST, "\nError: why\n"},
           Case{RefusalKind::OUTPUT, "\nError: why\n"},
           Case{RefusalKind::FAULT, "\nError: why\n"},
       }) {
    Refusal refusal(c.kind, "why");
    EXPECT_EQ(refusal.reason(), "why");
    EXPECT_STREQ(refusal.what(), "why");
    EXPECT_EQ(consoleText(refusal), c.console);
    EXPECT_EQ("\nError: " + consoleLine(refusal) + "\n",
              c.kind == RefusalKind::MISSING ? "\nError: File why ...\n" : c.console);
  }
}

// Refusals in fixed words print those words; their reason is the words on
// one line, without the console's framing.
TEST(Refusal, FixedWordsArePrintedAsTheyAreAndGiveTheirReason) {
  struct Case {
    std::string wording;
    std::string reason;
  };
  for (const Case& c : {
           Case{"Error: division by zero\n", "division by zero"},
           Case{"Empty list of coordinates passed ...\nexiting ...\n",
                "Empty list of coordinates passed; exiting"},
       }) {
    try {
      failInWords(c.wording);
      ADD_FAILURE() << "no refusal";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.kind(), RefusalKind::FAULT);
      EXPECT_EQ(refusal.reason(), c.reason);
      EXPECT_EQ(consoleText(refusal), c.wording);
    }
  }
}
