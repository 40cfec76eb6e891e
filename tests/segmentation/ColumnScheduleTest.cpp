// The columns of a threaded fill are handed out in order and settled in
// order, whatever order they are finished in.

#include <gtest/gtest.h>

#include <limits>

#include "segmentation/CodeLengthMatrix.h"
#include "segmentation/ColumnSchedule.h"

namespace {

const double INFINITE = std::numeric_limits<double>::infinity();

TEST(ColumnSchedule, SettlesColumnsInOrderWhateverOrderTheyFinishIn) {
  CodeLengthMatrix matrix(4, 4);
  ColumnSchedule schedule(matrix, 8);
  EXPECT_EQ(schedule.take(), 1);
  EXPECT_EQ(schedule.take(), 2);
  EXPECT_EQ(schedule.take(), 3);
  EXPECT_EQ(schedule.take(), 0);

  schedule.finish(2, 5.0, 2);
  EXPECT_EQ(schedule.lastSettled(), 0) << "column 1 is still open";
  schedule.finish(1, 3.0, 1);
  EXPECT_EQ(schedule.lastSettled(), 2);
  EXPECT_EQ(schedule.shortestTotals()[1], 3.0);
  EXPECT_EQ(schedule.shortestTotals()[2], 5.0);
}

// An infinite length stands for a stretch no model could price.
void put(CodeLengthMatrix& matrix, int i, int j, double length) {
  if (length == INFINITE) {
    matrix.setUnpriced(i, j);
  } else {
    matrix.set(i, j, length);
  }
}

// Stretches whose start was open when their column was fitted count with
// their exact lengths; an unpriced one never counts.
TEST(ColumnSchedule, SettledTotalTakesTheOpenStretchesFromTheMatrix) {
  struct Case {
    double partial;
    double fromOne;  // the length of stretch 1 .. 3
    double fromTwo;  // the length of stretch 2 .. 3
    double settled;
  };
  const Case cases[] = {
      {INFINITE, 1.5, 0.5, 4.5},  // 1.5 + 3 beats 0.5 + 5
      {INFINITE, 4.0, 1.0, 6.0},  // 1.0 + 5 beats 4.0 + 3
      {4.0, 1.5, 0.5, 4.0},       // the fitted starts' total stands
      {INFINITE, 9.0, INFINITE, 12.0},
      {INFINITE, INFINITE, INFINITE, INFINITE},  // nothing priced: no total
  };
  for (const Case& c : cases) {
    CodeLengthMatrix matrix(4, 4);
    ColumnSchedule schedule(matrix, 8);
    for (int j = 1; j <= 3; j++) schedule.take();
    schedule.finish(1, 3.0, 1);
    schedule.finish(2, 5.0, 2);
    put(matrix, 1, 3, c.fromOne);
    put(matrix, 2, 3, c.fromTwo);
    schedule.finish(3, c.partial, 1);
    ASSERT_EQ(schedule.lastSettled(), 3);
    EXPECT_EQ(schedule.shortestTotals()[3], c.settled) << c.partial << " " << c.fromOne;
  }
}

// A thread too far ahead of the settled columns waits, and stops waiting
// when another thread has failed.
TEST(ColumnSchedule, TakeGivesUpOnceAThreadHasFailed) {
  CodeLengthMatrix matrix(6, 6);
  ColumnSchedule schedule(matrix, 1);
  EXPECT_EQ(schedule.take(), 1);
  EXPECT_EQ(schedule.take(), 2);
  schedule.fail();
  EXPECT_EQ(schedule.take(), 0);
}

}  // namespace
