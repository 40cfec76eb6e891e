/*
 * Checks the rigid motion that brings a trace into its canonical position, and the bounding-box
 * volume taken there. The first point goes to the origin, the last onto the positive X axis and
 * the second into the XY plane with y not negative. Random walks test the general case by
 * comparing distances before and after and by applying the returned matrix to the original points.
 * Hand-made traces cover positions with no direction to turn, and flat or straight shapes whose
 * box would otherwise have no volume.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "helpers/RandomWalk.h"
#include "libvorn/Geometry.h"
#include "segmentation/CanonicalFrame.h"

using testing_support::randomWalk;
using vorn::Point;

namespace {

double distance(const std::array<double, 3> &a, const std::array<double, 3> &b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Default options and a plain observer are enough here, as the tests look only at the resulting
// frame.
CanonicalFrame frameOf(const std::vector<Point<double>> &trace) {
  FitOptions options;
  FitObserver silent;
  return CanonicalFrame::of(trace, options, silent);
}

TEST(CanonicalFrame, PutsFirstLastAndSecondPointsInPlace) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::vector<Point<double>> points = randomWalk(25, seed);
    CanonicalFrame frame = frameOf(points);
    const Coordinates &canonical = frame.getCoordinates();
    const double tolerance = 1e-9;
    EXPECT_NEAR(canonical[0][0], 0, tolerance);
    EXPECT_NEAR(canonical[0][1], 0, tolerance);
    EXPECT_NEAR(canonical[0][2], 0, tolerance);
    EXPECT_NEAR(canonical.back()[1], 0, tolerance);
    EXPECT_NEAR(canonical.back()[2], 0, tolerance);
    Coordinates original;
    for (const auto &p : points) original.push_back({p.x(), p.y(), p.z()});
    // The last point's x is the distance between the two ends, which also fixes its sign: the
    // trace runs towards positive X.
    EXPECT_NEAR(canonical.back()[0], distance(original[0], original.back()), tolerance);
    EXPECT_NEAR(canonical[1][2], 0, tolerance);
    // Turning about X could leave the second point on either side of the XZ plane; the frame picks
    // the side where y is positive. The tolerance allows for rounding when the point lies on the
    // axis.
    EXPECT_GE(canonical[1][1], -tolerance);
    // A rigid motion keeps every distance. The strides of 3 and 5 sample pairs from the whole
    // trace without testing all of them.
    for (size_t a = 0; a < original.size(); a += 3) {
      for (size_t b = a + 1; b < original.size(); b += 5) {
        EXPECT_NEAR(distance(canonical[a], canonical[b]), distance(original[a], original[b]),
                    tolerance);
      }
    }
    const vorn::Matrix<double> &m = frame.getTransformation();
    // The bottom row 0 0 0 1 makes the matrix affine, and it is compared exactly because no
    // rounding should reach it.
    EXPECT_EQ(m[3][0], 0);
    EXPECT_EQ(m[3][1], 0);
    EXPECT_EQ(m[3][2], 0);
    EXPECT_EQ(m[3][3], 1);
    // The one matrix has to reproduce the whole motion, translation and rotations together, from
    // the untouched points.
    for (size_t k = 0; k < points.size(); k++) {
      Point<double> moved = vorn::geometry::transform(points[k], m);
      EXPECT_NEAR(moved.x(), canonical[k][0], tolerance);
      EXPECT_NEAR(moved.y(), canonical[k][1], tolerance);
      EXPECT_NEAR(moved.z(), canonical[k][2], tolerance);
    }
  }
}

// Points whose projection lies at the origin have no direction to turn:
// the step rotates by 0 instead of producing NaN.
TEST(CanonicalFrame, DegeneratePositionsRotateByZero) {
  // Once its first point is at the origin, the first trace ends at (0, 4, 0), whose projection
  // along Y is the origin. The second trace has nothing to turn about X, and the third has no
  // direction at all.
  std::vector<std::vector<Point<double>>> traces = {
      // last point on the Y axis after translation
      {Point<double>(1, 1, 1), Point<double>(2, 1, 3), Point<double>(1, 5, 1)},
      // second point on the X axis
      {Point<double>(0, 0, 0), Point<double>(2, 0, 0), Point<double>(4, 0, 0)},
      // every point the same
      {Point<double>(3, 3, 3), Point<double>(3, 3, 3), Point<double>(3, 3, 3)},
  };
  for (const auto &trace : traces) {
    CanonicalFrame frame = frameOf(trace);
    for (const auto &point : frame.getCoordinates()) {
      for (double value : point) EXPECT_TRUE(std::isfinite(value));
    }
    // Skipping a turn must not cost the placement: the last point still has to end up on the X
    // axis.
    EXPECT_NEAR(frame.getCoordinates().back()[1], 0, 1e-12);
    EXPECT_NEAR(frame.getCoordinates().back()[2], 0, 1e-12);
  }
  // A second point on the negative Y side is turned by pi about X.
  CanonicalFrame turned =
      frameOf({Point<double>(0, 0, 0), Point<double>(1, -2, 0), Point<double>(5, 0, 0)});
  // The last point is already on the X axis, so only the turn about X acts, taking (1, -2, 0) to
  // (1, 2, 0).
  EXPECT_NEAR(turned.getCoordinates()[1][1], 2, 1e-12);
}

// A flat or straight trace has sides of zero length; each side counts as the
// accuracy of a coordinate instead, so the null model stays finite.
TEST(CanonicalFrame, FlatAndStraightTracesHaveAPositiveVolume) {
  std::vector<Point<double>> straight;
  for (int k = 0; k < 6; k++) straight.push_back(Point<double>(2 * k, 1, 1));
  // The trace is 10 long, from x = 0 to 10, and its two empty sides count as 0.001 each, giving
  // 0.00001.
  EXPECT_NEAR(frameOf(straight).getVolume(), 10 * 0.001 * 0.001, 1e-15);
  std::vector<Point<double>> flat = {Point<double>(0, 0, 0), Point<double>(3, 4, 0),
                                     Point<double>(6, 0, 0)};
  // The triangle already lies in place with base 6 and height 4; only its z side is replaced by
  // 0.001, giving 0.024.
  EXPECT_NEAR(frameOf(flat).getVolume(), 6 * 4 * 0.001, 1e-12);
}

TEST(CanonicalFrame, BoundingBoxOfTheCanonicalTrace) {
  CanonicalFrame frame = frameOf(randomWalk(40, 11));
  const Coordinates &canonical = frame.getCoordinates();
  double volume = 1;
  for (unsigned axis = 0; axis < 3; axis++) {
    double low = canonical[0][axis], high = canonical[0][axis];
    for (const auto &point : canonical) {
      low = std::min(low, point[axis]);
      high = std::max(high, point[axis]);
    }
    // Exact equality is right here, since a minimum or maximum is one of the coordinates and
    // involves no rounding.
    EXPECT_EQ(CanonicalFrame::minimum(canonical, axis), low);
    EXPECT_EQ(CanonicalFrame::maximum(canonical, axis), high);
    volume *= high - low;
  }
  // The plain product is enough because no side of this walk is short enough to be replaced by the
  // minimum length. The comparison allows a few units of rounding, as the factors may be
  // multiplied in another order.
  EXPECT_DOUBLE_EQ(frame.getVolume(), volume);
  EXPECT_EQ(frame.getVolume(), CanonicalFrame::boundingBoxVolume(canonical));
}

}  // namespace
