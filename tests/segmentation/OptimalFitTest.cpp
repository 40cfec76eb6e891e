/*
 * Pins down how candidate fits are ranked and recorded. The ordering puts the smaller message
 * length first but places an unpriced fit behind a priced one, so a search that replaces its best
 * on a strict win can start from an unpriced fit. The record tests then check the stored values,
 * that copies are independent, and the printed report.
 */
#include <gtest/gtest.h>

#include <vector>

#include "segmentation/OptimalFit.h"

namespace {

using vorn::Point;

// Both end points are fixed, so fits built here differ in length alone.
OptimalFit straightFit(double bits) {
  return OptimalFit({Point<double>(0, 0, 0), Point<double>(1, 2, 3)}, bits);
}

TEST(OptimalFitOrder, StrictlyShorterWinsAndTiesKeepTheFirst) {
  OptimalFit shorter = straightFit(10);
  OptimalFit longer = straightFit(12);
  OptimalFit same = straightFit(10);
  EXPECT_TRUE(shorter < longer);
  EXPECT_FALSE(longer < shorter);
  EXPECT_FALSE(same < shorter);
  EXPECT_FALSE(shorter < same);
}

TEST(OptimalFitOrder, UnpricedFitsNeverWin) {
  OptimalFit unpriced;
  OptimalFit priced = straightFit(1e9);
  EXPECT_FALSE(unpriced.isPriced());
  EXPECT_TRUE(priced.isPriced());
  // The unpriced message length is 0, yet it must not beat a real one.
  EXPECT_TRUE(priced < unpriced);
  EXPECT_FALSE(unpriced < priced);
  EXPECT_FALSE(unpriced < OptimalFit());

  // Keeping the best by operator< ends on the priced fit whatever the order.
  OptimalFit best = unpriced;
  // The first pass replaces the unpriced start even at 1e9 bits; the second offers a fresh
  // unpriced fit, whose length of 0 must not displace it.
  for (const OptimalFit& fit : {priced, OptimalFit()}) {
    if (fit < best) best = fit;
  }
  EXPECT_TRUE(best.isPriced());
}

TEST(OptimalFitRecord, FieldsAndIndependentCopies) {
  OptimalFit fit = straightFit(7.5);
  EXPECT_EQ(fit.getNumberOfControlPoints(), 2);
  EXPECT_EQ(fit.getControlPoints()[1], Point<double>(1, 2, 3));
  EXPECT_EQ(fit.getMessageLength(), 7.5);
  EXPECT_EQ(fit.getSegmentLength(), 0);

  OptimalFit copy = fit;
  copy.setSegmentLength(4.2);
  EXPECT_EQ(copy.getSegmentLength(), 4.2);
  EXPECT_EQ(fit.getSegmentLength(), 0);

  OptimalFit empty;
  EXPECT_EQ(empty.getNumberOfControlPoints(), 0);
  EXPECT_EQ(empty.getMessageLength(), 0);
}

TEST(OptimalFitRecord, PrintsDegreeControlPointsAndLength) {
  // Three control points, ends included, print as degree 2.
  OptimalFit fit({Point<double>(0, 0, 0), Point<double>(1.5, -2, 0), Point<double>(3, 0, 1)},
                 42.125);
  testing::internal::CaptureStdout();
  fit.printFitInfo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Degree of curve: 2\n"
            "\tControl point #0 : (0, 0, 0)\n"
            "\tControl point #1 : (1.5, -2, 0)\n"
            "\tControl point #2 : (3, 0, 1)\n"
            "total msglen: 42.125\n");
}

}  // namespace
