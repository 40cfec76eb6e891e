#ifndef TRACEFIT_TESTS_CURVES_TESTCURVES_H
#define TRACEFIT_TESTS_CURVES_TESTCURVES_H

// Small curves that the tests of the Bezier curve and of its nearest point
// share.

#include <gtest/gtest.h>

#include <vector>

#include "curves/BezierCurve.h"
#include "libvorn/Point.h"

namespace test_curves {

using Curve = BezierCurve<double>;

inline Curve curve(const std::vector<vorn::Point<double>>& points) { return Curve(points); }

// (0,0,0), (1,2,0), (2,0,0): an arch in the plane z = 0.
inline Curve arch() {
  return curve(
      {vorn::Point<double>(0, 0, 0), vorn::Point<double>(1, 2, 0), vorn::Point<double>(2, 0, 0)});
}

inline void expectPointNear(const vorn::Point<double>& expected, const vorn::Point<double>& actual,
                            double tolerance = 1e-14) {
  EXPECT_NEAR(expected.x(), actual.x(), tolerance);
  EXPECT_NEAR(expected.y(), actual.y(), tolerance);
  EXPECT_NEAR(expected.z(), actual.z(), tolerance);
}

}  // namespace test_curves

#endif
