/*
 * Pins the numeric helpers at their edges: the dead band around zero, NaN, the ends of the
 * Bernstein interval and negative extremes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/Numeric.h"

namespace {

TEST(Sign, DeadBandAroundZero) {
  struct Case {
    double x;
    int expected;
  };
  // The threshold itself still counts as zero, and NaN is expected to give -1.
  for (const Case& c : std::vector<Case>{{1e-16, 0},
                                         {-2e-16, 0},
                                         {ZERO_THRESHOLD, 0},
                                         {3e-16, 1},
                                         {-3e-16, -1},
                                         {5.0, 1},
                                         {std::nan(""), -1}}) {
    EXPECT_EQ(sign(c.x), c.expected) << c.x;
  }
}

TEST(CubeRoot, KeepsSignAndZeroesTheDeadBand) {
  EXPECT_NEAR(cubeRoot(-8.0), -2.0, 1e-15);
  EXPECT_NEAR(cubeRoot(27.0), 3.0, 1e-15);
  // The root of 1e-17 is about 2e-6, far outside the dead band, so the exact zero shows that the
  // argument is tested, not the root.
  EXPECT_EQ(cubeRoot(1e-17), 0.0);
  EXPECT_EQ(cubeRoot(-1e-17), 0.0);
}

TEST(Bernstein, BasisValues) {
  // 3 * 0.5 * 0.5^2 = 0.375; the next two lines need 0^0 to count as 1.
  EXPECT_DOUBLE_EQ(bernstein(3, 1, 0.5), 0.375);
  EXPECT_EQ(bernstein(3, 0, 0.0), 1.0);
  EXPECT_EQ(bernstein(3, 3, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(bernstein(2, 1, 0.25), 0.375);
  // The basis is a partition of unity.
  for (double t : {0.1, 0.37, 0.9}) {
    double sum = 0;
    for (int i = 0; i <= 3; i++) sum += bernstein(3, i, t);
    EXPECT_NEAR(sum, 1.0, 1e-15);
  }
}

TEST(AbsoluteMaximum, LargestMagnitudeWhateverItsSign) {
  EXPECT_EQ(absoluteMaximum(std::vector<double>{-5, 3, 4}), 5.0);
  EXPECT_EQ(absoluteMaximum(std::vector<long double>{2, -1}), 2.0L);
}

}  // namespace
