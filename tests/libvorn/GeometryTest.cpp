/*
 * Checks the free functions of vorn::geometry against results that can be worked out by hand, and
 * rotations also against properties that must hold for random input. Matrices from rotationMatrix
 * are judged by sending points through transform, so a fault in transform would show in the
 * rotation tests too. The two small helpers for the x axis and the plane z = 0 give most line and
 * plane tests a common frame. Signs matter throughout: the direction of an axis, a line or a plane
 * normal decides the sign of the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "libvorn/Geometry.h"

using vorn::Line;
using vorn::Matrix;
using vorn::Plane;
using vorn::Point;
using vorn::Vector;
namespace geometry = vorn::geometry;

namespace {

const double pi = std::acos(-1.0);

// Expected values come first and the computed point after them. The tolerance is absolute and
// applies to each coordinate separately.
void expectPointNear(double x, double y, double z, const Point<double>& p,
                     double tolerance = 1e-12) {
  EXPECT_NEAR(x, p.x(), tolerance);
  EXPECT_NEAR(y, p.y(), tolerance);
  EXPECT_NEAR(z, p.z(), tolerance);
}

Line<double> lineAlongX() { return Line<double>(Point<double>(0, 0, 0), Point<double>(1, 0, 0)); }

// The order of the points gives the normal (1,0,0) x (0,1,0) = (0,0,1), so points with positive z
// lie on the positive side.
Plane<double> planeZ0() {
  return Plane<double>(Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(0, 1, 0));
}

}  // namespace

TEST(TransformTest, LinearAndHomogeneousMatrices) {
  Point<double> p(1, 2, 3);
  expectPointNear(1, 2, 3, geometry::transform(p, Matrix<double>::identity(3)));
  Matrix<double> translation = Matrix<double>::identity(4);
  // The translation sits in the last column, as for column vectors: x becomes 1 + 5 = 6.
  translation[0][3] = 5;
  expectPointNear(6, 2, 3, geometry::transform(p, translation));
  // The fourth row is dropped, not divided by.
  translation[3][3] = 2;
  // Dividing by the fourth coordinate, 2, would have given (3, 1, 1.5).
  expectPointNear(6, 2, 3, geometry::transform(p, translation));
  Matrix<double> swapXY{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  expectPointNear(2, 1, 3, geometry::transform(p, swapXY));

  Point<long double> atom(1, 2, 3);
  Point<long double> moved = geometry::transform(atom, Matrix<long double>::identity(4));
  EXPECT_EQ(3.0L, moved.z());
}

TEST(TransformTest, OtherSizesThrowLogicError) {
  // The 3x4 matrix shows that both dimensions count: three rows alone are not enough.
  for (Matrix<double> m :
       {Matrix<double>::identity(2), Matrix<double>::identity(5), Matrix<double>(3, 4)}) {
    try {
      geometry::transform(Point<double>(1, 2, 3), m);
      FAIL() << "nothing thrown";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ("Not a 3x3 or 4x4 matrix", error.what());
    }
  }
}

TEST(RotationMatrixTest, RightHandedAboutEachAxis) {
  struct Case {
    Vector<double> axis;
    Point<double> from;
    Point<double> to;
  };
  // Each case is a quarter turn that carries one axis onto the next. The last one reverses the
  // rotation axis, and with it the sense of the turn: x goes to -y. The tight tolerance leaves
  // room for cos(pi/2), which is about 6e-17 in double.
  const std::vector<Case> cases = {
      {{0, 0, 1}, Point<double>(1, 0, 0), Point<double>(0, 1, 0)},
      {{1, 0, 0}, Point<double>(0, 1, 0), Point<double>(0, 0, 1)},
      {{0, 1, 0}, Point<double>(0, 0, 1), Point<double>(1, 0, 0)},
      {{0, 0, -1}, Point<double>(1, 0, 0), Point<double>(0, -1, 0)},
  };
  for (const Case& c : cases) {
    Point<double> rotated = geometry::transform(c.from, geometry::rotationMatrix(c.axis, pi / 2));
    expectPointNear(c.to.x(), c.to.y(), c.to.z(), rotated, 1e-15);
  }
}

// Exact comparison is possible here because an axis of length 2 normalizes to exactly (0, 0, 1).
TEST(RotationMatrixTest, AxisLengthDoesNotMatter) {
  Matrix<double> unit = geometry::rotationMatrix(Vector<double>{0, 0, 1}, 0.7);
  Matrix<double> scaled = geometry::rotationMatrix(Vector<double>{0, 0, 2}, 0.7);
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) EXPECT_EQ(unit[i][j], scaled[i][j]);
  }
}

// The two degenerate axes behave differently. A default vector raises length_error, whereas three
// explicit zeros raise nothing and yield entries that are not finite, so a caller cannot count on
// an exception for a zero axis.
TEST(RotationMatrixTest, DegenerateAxes) {
  try {
    geometry::rotationMatrix(Vector<double>(), 1.0);
    FAIL() << "nothing thrown";
  } catch (const std::length_error& error) {
    EXPECT_STREQ("Cannot normalize a zero vector!", error.what());
  }
  Matrix<double> r = geometry::rotationMatrix(Vector<double>{0, 0, 0}, 1.0);
  EXPECT_FALSE(std::isfinite(r[0][0]));
}

TEST(RotationMatrixTest, PreservesLengthsAndFixesTheAxis) {
  // The fixed seed makes a failing trial repeatable with the same build.
  std::mt19937 random(4242);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  std::uniform_real_distribution<double> angle(-pi, pi);
  for (int trial = 0; trial < 200; trial++) {
    Vector<double> axis{coordinate(random), coordinate(random), coordinate(random)};
    Matrix<double> r = geometry::rotationMatrix(axis, angle(random));
    Point<double> p(coordinate(random), coordinate(random), coordinate(random));
    Point<double> q = geometry::transform(p, r);
    ASSERT_NEAR(p.positionVector().l2Norm(), q.positionVector().l2Norm(), 1e-12);
    Point<double> onAxis = geometry::transform(Point<double>(axis), r);
    expectPointNear(axis[0], axis[1], axis[2], onAxis, 1e-12);
    // Lengths would survive a reflection as well; the determinant of +1 rules that out.
    EXPECT_NEAR(1.0, r.determinant(), 1e-12);
  }
}

TEST(AngleTest, UsesTheEndPointsOfEachLine) {
  Line<double> x = lineAlongX();
  // This line does not meet the x axis. The angle depends on the difference of the end points,
  // here (0, 2, 0), and not on where the line lies.
  Line<double> y(Point<double>(5, 5, 5), Point<double>(5, 7, 5));
  Line<double> minusX(Point<double>(3, 0, 0), Point<double>(1, 0, 0));
  EXPECT_DOUBLE_EQ(pi / 2, geometry::angle(x, y));
  EXPECT_DOUBLE_EQ(pi, geometry::angle(x, minusX));
  EXPECT_DOUBLE_EQ(0, geometry::angle(x, x));
  // A moved end changes the angle although the stored direction stays.
  Line<double> moved = lineAlongX();
  moved.endPoint(Point<double>(0, 1, 0));
  EXPECT_DOUBLE_EQ(pi / 2, geometry::angle(x, moved));
}

TEST(ProjectTest, DropsTheNormalComponent) {
  expectPointNear(1, 2, 0, geometry::project(Point<double>(1, 2, 3), planeZ0()));
  // This plane misses the origin, and its normal is (0,0,1) x (0,1,0) = (-1,0,0). The point must
  // still land on x = 1, so neither the offset nor the side the normal faces may change the
  // result.
  Plane<double> x1(Point<double>(1, 0, 0), Point<double>(1, 0, 1), Point<double>(1, 1, 0));
  expectPointNear(1, 2, 3, geometry::project(Point<double>(-4, 2, 3), x1));
  // The normal is along (1, 1, 0). The point (2, 2, 7) splits into (2, 2, 0) along it, which is
  // dropped, and (0, 0, 7) in the plane.
  Plane<double> diagonal(Point<double>(0, 0, 0), Point<double>(0, 0, 1), Point<double>(1, -1, 0));
  expectPointNear(0, 0, 7, geometry::project(Point<double>(2, 2, 7), diagonal));
}

TEST(SignedDistanceTest, AlongALine) {
  Line<double> x = lineAlongX();
  EXPECT_DOUBLE_EQ(-2,
                   geometry::signedDistance(x, Point<double>(0, 0, 0), Point<double>(-2, 0, 0)));
  // The size is the full distance between the points, not its projection on the line: the
  // displacement (3, 4, 0) gives 5, not 3. The line merely supplies the sign through the dot
  // product.
  EXPECT_DOUBLE_EQ(5, geometry::signedDistance(x, Point<double>(1, 1, 0), Point<double>(4, 5, 0)));
  EXPECT_DOUBLE_EQ(0, geometry::signedDistance(x, Point<double>(1, 1, 1), Point<double>(1, 1, 1)));
  // Perpendicular displacement: a dot product of 0 keeps the sign positive.
  EXPECT_DOUBLE_EQ(3, geometry::signedDistance(x, Point<double>(0, 0, 0), Point<double>(0, 3, 0)));
}

TEST(SignedDistanceTest, FromThePlaneThroughALineParallelToAVector) {
  Line<double> x = lineAlongX();
  Vector<double> z{0, 0, 1};
  // The positive side is that of vector x line direction: (0,0,1) x (1,0,0) = (0,1,0), so y = 5
  // gives +5.
  EXPECT_DOUBLE_EQ(5, geometry::signedDistance(x, z, Point<double>(0, 5, 0)));
  EXPECT_DOUBLE_EQ(-2, geometry::signedDistance(x, z, Point<double>(9, -2, 4)));
  Vector<double> minusZ{0, 0, -3};
  // Reversing the vector flips the sign, while its length of 3 has no effect.
  EXPECT_DOUBLE_EQ(-5, geometry::signedDistance(x, minusZ, Point<double>(0, 5, 0)));
  // A vector along the line spans no plane with it: the cross product is zero and cannot be
  // normalized.
  Vector<double> parallel{2, 0, 0};
  try {
    geometry::signedDistance(x, parallel, Point<double>(0, 5, 0));
    FAIL() << "nothing thrown";
  } catch (const std::length_error& error) {
    EXPECT_STREQ("Normalizing a vector of zero length!", error.what());
  }
}

TEST(SignedDistanceTest, FromAPlane) {
  EXPECT_DOUBLE_EQ(-3, geometry::signedDistance(planeZ0(), Point<double>(4, 4, -3)));
  EXPECT_DOUBLE_EQ(2, geometry::signedDistance(planeZ0(), Point<double>(-1, 8, 2)));
  // The normal here is (0,1,0) x (1,0,0) = (0,0,-1), through z = 1. A point at z = 2 is therefore
  // one unit behind the plane.
  Plane<double> shifted(Point<double>(0, 0, 1), Point<double>(0, 1, 1), Point<double>(1, 0, 1));
  EXPECT_DOUBLE_EQ(-1, geometry::signedDistance(shifted, Point<double>(5, 5, 2)));
}
