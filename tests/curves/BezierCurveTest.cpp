/*
 * Checks Bezier curves of degree 1 to 3 against values worked out by hand and against independent
 * formulas on random curves: the Bernstein sum for points, the polynomial form for coordinates and
 * a finite difference for tangents. Many cases use the arch, with control points (0, 0), (1, 2)
 * and (2, 0) in the plane z = 0, so x = 2t and y = 4t(1 - t). Curves of degree 4 can be built but
 * are refused by the polynomial form, the length and the tangent. Exact comparisons mark results
 * that must carry no rounding, or precisely the rounding given.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "curves/BezierCurve.h"
#include "curves/TestCurves.h"
#include "support/Numeric.h"

using namespace test_curves;
using vorn::Point;
using vorn::Vector;

namespace {

// Lists the constant term first, so entry i belongs to t to the power i.
std::vector<double> coefficientsOf(const Polynomial<double>& p) {
  std::vector<double> c;
  for (int i = 0; i <= p.getDegree(); i++) c.push_back(p.getCoefficients(i));
  return c;
}

// C++ leaves the order of the three draws open, so a seed need not give the same point everywhere.
// Tests built on it must hold for any points in the cube from -5 to 5.
Point<double> randomPoint(std::mt19937& random) {
  std::uniform_real_distribution<double> coordinate(-5, 5);
  return Point<double>(coordinate(random), coordinate(random), coordinate(random));
}

// The degree + 1 control points of a random curve.
std::vector<Point<double>> randomControlPoints(std::mt19937& random, int degree) {
  std::vector<Point<double>> points;
  for (int i = 0; i <= degree; i++) points.push_back(randomPoint(random));
  return points;
}

}  // namespace

TEST(BezierCurveTest, ControlPoints) {
  Curve c = arch();
  EXPECT_EQ(2, c.getDegree());
  EXPECT_TRUE(c.startPoint() == Point<double>(0, 0, 0));
  EXPECT_TRUE(c.endPoint() == Point<double>(2, 0, 0));
  EXPECT_TRUE(c.getControlPoint(1) == Point<double>(1, 2, 0));
  EXPECT_TRUE(c.getControlPoint(2) == Point<double>(2, 0, 0));
  EXPECT_EQ(0, Curve().getDegree());
}

// For degree 2 the valid indices are 0 to 2, so these are the nearest ones outside on either side.
TEST(BezierCurveDeathTest, ControlPointIndexOutOfBounds) {
  EXPECT_THROW(arch().getControlPoint(3), std::out_of_range);
  EXPECT_THROW(arch().getControlPoint(-1), std::out_of_range);
}

// At t = 0.25 the arch gives x = 0.5 and y = 4 * 0.25 * 0.75 = 0.75; at t = 2, y = 4 * 2 * (-1) =
// -8.
TEST(BezierCurveTest, GetPoint) {
  Curve c = arch();
  expectPointNear(Point<double>(1, 1, 0), c.getPoint(0.5));
  expectPointNear(Point<double>(0.5, 0.75, 0), c.getPoint(0.25));
  // Outside [0, 1] the same formula extrapolates.
  expectPointNear(Point<double>(4, -8, 0), c.getPoint(2));
}

// Uses decimals that binary cannot hold exactly, so a formula that leaves a rounding error at
// either end would show up. The comparison has no tolerance.
TEST(BezierCurveTest, EndParametersGiveTheEndPointsExactly) {
  Curve c = curve({Point<double>(0.1, 0.2, 0.3), Point<double>(1.7, -2.9, 0.4),
                   Point<double>(3.3, 1.1, -0.7), Point<double>(0.3, 0.7, 0.9)});
  EXPECT_TRUE(c.getPoint(0) == c.startPoint());
  EXPECT_TRUE(c.getPoint(1) == c.endPoint());
}

TEST(BezierCurveTest, GetPointMatchesTheBernsteinSum) {
  std::mt19937 random(31);
  // Reaches half a unit past both ends, so extrapolation is compared with the sum as well.
  std::uniform_real_distribution<double> parameter(-0.5, 1.5);
  for (int degree = 1; degree <= 3; degree++) {
    for (int trial = 0; trial < 50; trial++) {
      std::vector<Point<double>> points = randomControlPoints(random, degree);
      Curve c(points);
      double t = parameter(random);
      Point<double> expected;
      for (int i = 0; i <= degree; i++) expected += points[i] * bernstein(degree, i, t);
      expectPointNear(expected, c.getPoint(t), 1e-12);
    }
  }
}

TEST(BezierCurveTest, EquallySpacedParameters) {
  Curve c = arch();
  // The argument counts steps, not parameters: four steps give five values, both ends included.
  std::vector<double> four = c.generateEquallySpacedParameters(4);
  EXPECT_EQ((std::vector<double>{0, 0.25, 0.5, 0.75, 1}), four);
  EXPECT_EQ((std::vector<double>{0, 1}), c.generateEquallySpacedParameters(1));
  // Inner entries are running sums of the step, with their rounding.
  std::vector<double> ten = c.generateEquallySpacedParameters(10);
  ASSERT_EQ(11u, ten.size());
  double sum = 0;
  for (int i = 1; i < 10; i++) {
    sum += 0.1;
    EXPECT_EQ(sum, ten[i]) << i;
  }
  // Nine additions of 0.1 end just below 0.9. The last entry is exactly 1 all the same, which a
  // tenth addition would miss, so it has to be set and not summed.
  EXPECT_NE(0.9, ten[9]);
  EXPECT_EQ(1.0, ten[10]);
}

TEST(BezierCurveTest, ExpressAsPolynomial) {
  Curve c = arch();
  // The arch's y is 4t - 4t^2. Its x is 2t, and the vanished t^2 term comes back as a tiny
  // positive number instead of zero. This happens only to the highest coefficient: in the cubic's
  // x below, the t^2 term stays 0 while the t^3 term is replaced.
  EXPECT_EQ((std::vector<double>{0, 4, -4}), coefficientsOf(c.expressAsPolynomial(1)));
  EXPECT_EQ((std::vector<double>{0, 2, 2.220446049250313e-15}),
            coefficientsOf(c.expressAsPolynomial(0)));
  Curve line = curve({Point<double>(1, 2, 3), Point<double>(4, 0, 3)});
  EXPECT_EQ((std::vector<double>{1, 3}), coefficientsOf(line.expressAsPolynomial(0)));
  EXPECT_EQ((std::vector<double>{3, 2.220446049250313e-15}),
            coefficientsOf(line.expressAsPolynomial(2)));
  Curve cubic = curve({Point<double>(0, 0, 1), Point<double>(1, 0, 2), Point<double>(2, 0, 0),
                       Point<double>(3, 0, 5)});
  // From z values 1, 2, 0, 5: 3 * (2 - 1) = 3, then 3 * (1 - 4 + 0) = -9, then 5 - 0 + 6 - 1 = 10.
  EXPECT_EQ((std::vector<double>{1, 3, -9, 10}), coefficientsOf(cubic.expressAsPolynomial(2)));
  // Equally spaced control points on a line: only the linear term remains.
  EXPECT_EQ((std::vector<double>{0, 3, 0, 2.220446049250313e-15}),
            coefficientsOf(cubic.expressAsPolynomial(0)));
}

// The tiny number put in place of a zero leading coefficient is far below the tolerance, so it
// cannot disturb this agreement.
TEST(BezierCurveTest, PolynomialFormAgreesWithGetPoint) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> parameter(0, 1);
  for (int degree = 1; degree <= 3; degree++) {
    std::vector<Point<double>> points;
    for (int i = 0; i <= degree; i++) points.push_back(randomPoint(random));
    Curve c(points);
    for (int trial = 0; trial < 20; trial++) {
      double t = parameter(random);
      Point<double> p = c.getPoint(t);
      EXPECT_NEAR(p.x(), c.expressAsPolynomial(0).value(t), 1e-12);
      EXPECT_NEAR(p.y(), c.expressAsPolynomial(1).value(t), 1e-12);
      EXPECT_NEAR(p.z(), c.expressAsPolynomial(2).value(t), 1e-12);
    }
  }
}

TEST(BezierCurveDeathTest, ExpressAsPolynomialRefusals) {
  EXPECT_THROW(arch().expressAsPolynomial(3), std::out_of_range);
  EXPECT_THROW(arch().expressAsPolynomial(-1), std::out_of_range);
  // The degree is tested before the coordinate.
  Curve quartic = curve({Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(2, 1, 0),
                         Point<double>(3, 0, 0), Point<double>(4, 0, 0)});
  // Coordinate 3 is out of range too, so the type of the exception shows which test came first.
  EXPECT_THROW(quartic.expressAsPolynomial(3), std::invalid_argument);
  EXPECT_THROW(quartic.length(), std::invalid_argument);
}

// The arch's derivative is (2, 4 - 8t): (2, 0) at the middle and (2, 4) at the start. The results
// are these scaled to unit length.
TEST(BezierCurveTest, TangentVector) {
  Curve c = arch();
  Vector<double> middle = c.tangentVector(0.5);
  EXPECT_NEAR(1, middle[0], 1e-15);
  EXPECT_NEAR(0, middle[1], 1e-15);
  Vector<double> start = c.tangentVector(0);
  EXPECT_NEAR(1 / std::sqrt(5.0), start[0], 1e-15);
  EXPECT_NEAR(2 / std::sqrt(5.0), start[1], 1e-15);
  EXPECT_EQ(0, start[2]);
}

TEST(BezierCurveTest, TangentFollowsTheCurve) {
  std::mt19937 random(11);
  // Stays clear of the ends so that t - h and t + h both lie on the curve proper.
  std::uniform_real_distribution<double> parameter(0.05, 0.95);
  const double h = 1e-6;
  for (int degree = 1; degree <= 3; degree++) {
    for (int trial = 0; trial < 20; trial++) {
      std::vector<Point<double>> points = randomControlPoints(random, degree);
      Curve c(points);
      double t = parameter(random);
      // A central difference, whose error shrinks with the square of h. It is normalized because
      // the tangent has unit length and only directions can be compared.
      Vector<double> secant = (c.getPoint(t + h) - c.getPoint(t - h)).positionVector();
      secant.normalize();
      Vector<double> tangent = c.tangentVector(t);
      for (int k = 0; k < 3; k++) EXPECT_NEAR(secant[k], tangent[k], 1e-6);
    }
  }
}

TEST(BezierCurveTest, TangentFailures) {
  // The first two control points coincide, so the derivative at t = 0 is zero and has no
  // direction.
  Curve cusp = curve({Point<double>(1, 1, 1), Point<double>(1, 1, 1), Point<double>(3, 0, 0)});
  try {
    cusp.tangentVector(0);
    // Without this line the test would pass if nothing were thrown.
    FAIL() << "nothing thrown";
  } catch (const std::length_error& error) {
    EXPECT_STREQ("Normalizing a vector of zero length!", error.what());
  }
  Curve quartic = curve({Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(2, 1, 0),
                         Point<double>(3, 0, 0), Point<double>(4, 0, 0)});
  try {
    // This curve has x = 4t, so it is moving at 0.5 and the refusal comes from its degree. Both
    // failures are length_error, and only the text tells them apart.
    quartic.tangentVector(0.5);
    FAIL() << "nothing thrown";
  } catch (const std::length_error& error) {
    EXPECT_STREQ("Cannot normalize a zero vector!", error.what());
  }
}

// A right-endpoint sum is off by about half a step times the difference between the end speeds.
// That is 0.001 * (3 - 1) / 2 = 0.001 for t + t^2 and about 0.00075 for the straight cubic, whose
// speed goes from 6 to 7.5; hence its wide tolerance.
TEST(BezierCurveTest, Length) {
  EXPECT_NEAR(5, curve({Point<double>(0, 0, 0), Point<double>(3, 4, 0)}).length(), 1e-12);
  // x = t + t^2 has speed 1 + 2t; the right-endpoint sum over 1000 steps
  // gives 1 + 2 * 0.001^2 * (1 + ... + 1000) = 2.001, not the exact 2.
  EXPECT_NEAR(
      2.001,
      curve({Point<double>(0, 0, 0), Point<double>(0.5, 0, 0), Point<double>(2, 0, 0)}).length(),
      1e-9);
  // A straight cubic run at varying speed has about the chord's length.
  EXPECT_NEAR(3,
              curve({Point<double>(0, 0, 0), Point<double>(2, 0, 0), Point<double>(0.5, 0, 0),
                     Point<double>(3, 0, 0)})
                  .length(),
              1e-3);
  // The arch: the integral of 2 sqrt(1 + 4 (1 - 2t)^2) is sqrt(5) + asinh(2) / 2.
  double exact = std::sqrt(5.0) + std::asinh(2.0) / 2;
  // The arch is equally fast at both ends, so that error cancels and a much tighter tolerance
  // holds.
  EXPECT_NEAR(exact, arch().length(), 1e-5);
}
