/*
 * Pins the mean, variance, deviation and minimum helpers, including which results are raised to
 * VARIANCE_FLOOR.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/Statistics.h"

namespace {

TEST(Variance, DivisorsAndFloor) {
  std::vector<double> oneTwoThree = {1, 2, 3};
  EXPECT_DOUBLE_EQ(estimateMean(oneTwoThree), 2.0);
  // The squared deviations sum to 2: without a given mean the divisor is n - 1, so 2 / 2 = 1, and
  // with one it is n, so 2 / 3.
  EXPECT_EQ(estimateVariance(oneTwoThree), 1.0);
  EXPECT_EQ(estimateVariance(oneTwoThree, 2.0), 0.6666666666666666);
  EXPECT_EQ(VARIANCE_FLOOR, 9.000000000000002e-06);
  EXPECT_EQ(estimateVariance(std::vector<double>{4.5, 4.5, 4.5}), VARIANCE_FLOOR);
  EXPECT_EQ(estimateVariance(std::vector<double>{4.5, 4.5}, 4.5), VARIANCE_FLOOR);
  // The deviation is not floored, unlike the variance of the same list.
  EXPECT_EQ(standardDeviation(std::vector<double>{4.5, 4.5}, 4.5), 0.0);
}

TEST(Variance, DegenerateLists) {
  EXPECT_TRUE(std::isnan(estimateMean({})));
  EXPECT_EQ(estimateVariance(std::vector<double>{}), VARIANCE_FLOOR);
  // A single value gives 0 / 0, and the NaN must pass the floor unchanged.
  EXPECT_TRUE(std::isnan(estimateVariance(std::vector<double>{7.0})));
  EXPECT_TRUE(std::isnan(estimateVariance(std::vector<double>{}, 0.0)));
}

TEST(Minimum, OfAListAndOfListsOfLists) {
  EXPECT_EQ(minimum(std::vector<double>{3, -2, 7}), -2.0);
  EXPECT_EQ(minimum(std::vector<std::vector<double>>{{3, 4}, {9, -1}, {0}}), -1.0);
}

}  // namespace
