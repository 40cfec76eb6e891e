/*
 * Pins down the value types Point, Line and Plane: construction, arithmetic, text form, and the
 * direction or normal derived from points. The expected numbers are small enough to check by hand
 * and mostly compared with EXPECT_DOUBLE_EQ, which allows a few units in the last place. Several
 * tests fix behavior that a caller might not expect, such as a unary minus that changes its
 * operand or a line that keeps its direction when an end is replaced. Default objects, coincident
 * points and collinear points mark the limits: the first have an empty direction or normal, the
 * others throw.
 */
#include <gtest/gtest.h>

#include <array>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "libvorn/Line.h"
#include "libvorn/Plane.h"
#include "libvorn/Point.h"
#include "libvorn/Vector.h"

using vorn::Line;
using vorn::Plane;
using vorn::Point;
using vorn::Vector;

namespace {

void expectPoint(double x, double y, double z, const Point<double>& p) {
  EXPECT_DOUBLE_EQ(x, p.x());
  EXPECT_DOUBLE_EQ(y, p.y());
  EXPECT_DOUBLE_EQ(z, p.z());
}

// The sizes are asserted first, which keeps the index within both vectors and makes an unwanted
// fourth element a failure of its own.
void expectVector(const std::vector<double>& expected, const Vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); i++) EXPECT_DOUBLE_EQ(expected[i], actual[i]) << i;
}

// Passes only if the call throws std::length_error with exactly this message. Another exception
// type is not caught here and fails the test that made the call.
template <typename Call>
void expectLengthError(Call call, const std::string& message) {
  try {
    call();
    FAIL() << "nothing thrown";
  } catch (const std::length_error& error) {
    EXPECT_EQ(message, error.what());
  }
}

// The closing bar marks where the output ends, so padding after the point would be visible. The
// default width of 0 means no padding.
template <typename T>
std::string text(const Point<T>& p, int width = 0) {
  std::ostringstream out;
  out << std::setw(width) << p << "|";
  return out.str();
}

}  // namespace

TEST(PointTest, Constructors) {
  expectPoint(0, 0, 0, Point<double>());
  expectPoint(1, 2, 3, Point<double>(1, 2, 3));
  expectPoint(1, 2, 3, Point<double>(std::array<double, 3>{1, 2, 3}));
  // A vector of four elements is accepted, as homogeneous coordinates have them; the fourth does
  // not enter the point.
  expectPoint(1, 2, 3, Point<double>(Vector<double>{1, 2, 3, 1}));
  expectPoint(4, 5, 6, Point<double>(std::vector<double>{4, 5, 6}));
}

TEST(PointTest, AccessorsSetCoordinates) {
  Point<double> p;
  p.x(1);
  p.y(2);
  // The accessor without an argument returns a reference, so a coordinate can be assigned through
  // it as well as by passing a value.
  p.z() = 3;
  expectPoint(1, 2, 3, p);
}

TEST(PointTest, Arithmetic) {
  Point<double> a(1, 2, 3);
  Point<double> b(4, -5, 6);
  expectPoint(5, -3, 9, a + b);
  expectPoint(-3, 7, -3, a - b);
  // Between two points, * is the dot product: 4 - 10 + 18 = 12. With a number it scales.
  EXPECT_DOUBLE_EQ(12, a * b);
  expectPoint(0.5, 1, 1.5, a * 0.5);
  a += b;
  expectPoint(5, -3, 9, a);
  a -= b;
  expectPoint(1, 2, 3, a);
  expectVector({1, 2, 3}, a.positionVector());
}

TEST(PointTest, UnaryMinusNegatesInPlace) {
  Point<double> p(1, -2, 3);
  // The operator returns the operand itself, not a copy, so writing -p in a larger expression
  // leaves p negated afterwards.
  Point<double>& result = -p;
  EXPECT_EQ(&p, &result);
  expectPoint(-1, 2, -3, p);
}

TEST(PointTest, EqualityIsExact) {
  EXPECT_TRUE(Point<double>(1, 2, 3) == Point<double>(1, 2, 3));
  EXPECT_FALSE(Point<double>(1, 2, 3) == Point<double>(1, 2, 3.0000000001));
  EXPECT_TRUE(Point<double>(1, 2, 3) != Point<double>(1, 2.5, 3));
  EXPECT_FALSE(Point<double>(1, 2, 3) != Point<double>(1, 2, 3));
}

TEST(PointTest, TextForm) {
  EXPECT_EQ("(1, 2.5, -3)|", text(Point<double>(1, 2.5, -3)));
  // The stream's default precision of six significant digits applies: 123456.7 is rounded to
  // 123457, and 0.00001 switches to exponent form.
  EXPECT_EQ("(3.14159, 1e-05, 123457)|", text(Point<double>(3.14159265, 0.00001, 123456.7)));
  EXPECT_EQ("(1.5, 0, 0)|", text(Point<long double>(1.5L, 0, 0)));
  // A width pads the opening parenthesis only.
  EXPECT_EQ("    (1, 2, 3)|", text(Point<double>(1, 2, 3), 5));
  std::ostringstream fixed;
  // Unlike the width, which is used up by the first output, fixed notation and precision stay set
  // and reach all three coordinates.
  fixed << std::fixed << std::setprecision(2) << Point<double>(1, 2, 3);
  EXPECT_EQ("(1.00, 2.00, 3.00)", fixed.str());
}

TEST(LineTest, DirectionAndPoints) {
  Line<double> line(Point<double>(0, 0, 0), Point<double>(0, 0, 2));
  // The direction is normalized although the ends are 2 apart, and the tangent is the same at any
  // parameter.
  expectVector({0, 0, 1}, line.directionVector());
  expectVector({0, 0, 1}, line.tangentVector(0.7));
  // The parameter runs from 0 at the start to 1 at the end and is not a length: 0.5 gives z = 1.
  // Values outside that range extend the line, so 2 gives z = 4 and -1 gives z = -2.
  expectPoint(0, 0, 1, line.getPoint(0.5));
  expectPoint(0, 0, 4, line.getPoint(2));
  expectPoint(0, 0, -2, line.getPoint(-1));
  EXPECT_TRUE(line.getPoint(0) == line.startPoint());
  EXPECT_TRUE(line.getPoint(1) == line.endPoint());

  Line<double> reversed(Point<double>(3, 4, 0), Point<double>(0, 0, 0));
  expectVector({-0.6, -0.8, 0}, reversed.directionVector());

  // The end points are given as four-element vectors, yet the direction has three elements: the
  // fourth is left out.
  Line<double> fromVectors(Vector<double>{1, 1, 1, 1}, Vector<double>{1, 1, 4, 1});
  expectVector({0, 0, 1}, fromVectors.directionVector());
  expectPoint(1, 1, 4, fromVectors.endPoint());
}

TEST(LineTest, DefaultLineHasNoDirection) {
  Line<double> line;
  expectPoint(0, 0, 0, line.startPoint());
  expectPoint(0, 0, 0, line.endPoint());
  // Missing means a vector without elements, not (0, 0, 0). Reading direction[0] from a default
  // line would be out of range.
  EXPECT_EQ(0u, line.directionVector().size());
  int count = 0;
  // Iterating a line visits its two end points, not points along it.
  for (const Point<double>& p : line) {
    expectPoint(0, 0, 0, p);
    count++;
  }
  EXPECT_EQ(2, count);
}

TEST(LineTest, CoincidentEndsHaveNoDirection) {
  Point<double> p(1, 2, 3);
  expectLengthError([&] { Line<double> line(p, p); }, "Normalizing a vector of zero length!");
}

// The direction is computed when the line is built and is not updated by the setters. After
// replacing an end, it can disagree with the end points, so code that needs the current direction
// has to take it from the points.
TEST(LineTest, ReplacingAnEndKeepsTheDirection) {
  Line<double> line(Point<double>(0, 0, 0), Point<double>(1, 0, 0));
  line.endPoint(Point<double>(0, 5, 0));
  expectVector({1, 0, 0}, line.directionVector());
  expectPoint(0, 5, 0, line.endPoint());
  line.startPoint(Point<double>(0, 1, 0));
  expectPoint(0, 1, 0, line.startPoint());
  expectVector({1, 0, 0}, line.directionVector());
}

TEST(LineTest, StartDirectionAndLength) {
  // The vector gives just the direction, and the last argument the length: the end lies at z = 1 +
  // 3 = 4. Multiplying by the vector as it stands would give 7.
  Line<double> line(Point<double>(1, 1, 1), Vector<double>{0, 0, 2}, 3.0);
  expectPoint(1, 1, 1, line.startPoint());
  expectPoint(1, 1, 4, line.endPoint());
  expectVector({0, 0, 1}, line.directionVector());
}

TEST(PlaneTest, NormalFollowsTheRightHandRule) {
  Plane<double> xy(Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(0, 1, 0));
  expectVector({0, 0, 1}, xy.normal());
  expectPoint(0, 0, 0, xy.origin());
  // Swapping the last two points reverses the normal, so the order of the points decides which
  // side is the front.
  Plane<double> flipped(Point<double>(0, 0, 0), Point<double>(0, 1, 0), Point<double>(1, 0, 0));
  expectVector({0, 0, -1}, flipped.normal());
  // (0,2,0) x (0,0,3) = (6,0,0), which is then normalized to (1,0,0).
  Plane<double> yz(Point<double>(1, 0, 0), Point<double>(1, 2, 0), Point<double>(1, 0, 3));
  expectVector({1, 0, 0}, yz.normal());
}

TEST(PlaneTest, PointAndVectorConstructors) {
  Point<double> a(1, 1, 1);
  Plane<double> twoVectors(a, Vector<double>{2, 0, 0}, Vector<double>{0, 3, 0});
  expectVector({0, 0, 1}, twoVectors.normal());
  expectPoint(1, 1, 1, twoVectors.origin());
  // The edge to the second point comes first in the product: (0,1,0) x (1,0,0) = (0,0,-1).
  Plane<double> pointAndVector(a, Point<double>(1, 2, 1), Vector<double>{1, 0, 0});
  expectVector({0, 0, -1}, pointAndVector.normal());
  // The sum of a point and a vector needs three elements.
  try {
    Plane<double> bad(a, Vector<double>{1, 0}, Vector<double>{0, 1, 0});
    FAIL() << "nothing thrown";
  } catch (const std::length_error& error) {
    EXPECT_STREQ("dimensions mismatch!", error.what());
  }
}

TEST(PlaneTest, DegeneratePlanesHaveNoNormal) {
  // Points on one line give parallel edges, (1,1,1) and (2,2,2), whose cross product is zero.
  // Three equal points, below, fail in the same way.
  expectLengthError(
      [] { Plane<double>(Point<double>(0, 0, 0), Point<double>(1, 1, 1), Point<double>(2, 2, 2)); },
      "Normalizing a vector of zero length!");
  Point<double> p(1, 2, 3);
  expectLengthError([&] { Plane<double>(p, p, p); }, "Normalizing a vector of zero length!");
}

TEST(PlaneTest, CopiesKeepTheNormal) {
  Plane<double> xy(Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(0, 1, 0));
  Plane<double> copy(xy);
  expectVector({0, 0, 1}, copy.normal());
  Plane<double> assigned;
  EXPECT_EQ(0u, assigned.normal().size());
  assigned = xy;
  expectVector({0, 0, 1}, assigned.normal());
  // A default plane can be copied too; it only lacks a normal.
  Plane<double> empty;
  Plane<double> emptyCopy(empty);
  EXPECT_EQ(0u, emptyCopy.normal().size());
}

TEST(PlaneTest, Orientation) {
  Plane<double> xy(Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(0, 1, 0));
  struct Case {
    Point<double> point;
    Plane<double>::Face face;
  };
  // The band that counts as On has the machine epsilon of the type as its half-width, and the
  // bound itself is outside: 1e-17 is On, while exactly 2.22e-16, the epsilon of double, is
  // already Front or Back.
  const std::vector<Case> cases = {
      {Point<double>(0, 0, 5), Plane<double>::Front},
      {Point<double>(0, 0, -5), Plane<double>::Back},
      {Point<double>(3, 4, 0), Plane<double>::On},
      {Point<double>(0, 0, 1e-17), Plane<double>::On},
      {Point<double>(0, 0, -1e-17), Plane<double>::On},
      {Point<double>(0, 0, 2.220446049250313e-16), Plane<double>::Front},
      {Point<double>(0, 0, -2.220446049250313e-16), Plane<double>::Back},
  };
  for (const Case& c : cases) EXPECT_EQ(c.face, xy.orientation(c.point)) << c.point;
  // The numeric values are part of the contract: they equal the sign of the distance.
  EXPECT_EQ(1, Plane<double>::Front);
  EXPECT_EQ(-1, Plane<double>::Back);
  EXPECT_EQ(0, Plane<double>::On);
}

TEST(PlaneTest, OrientationEpsilonDependsOnTheType) {
  Plane<float> f(Point<float>(0, 0, 0), Point<float>(1, 0, 0), Point<float>(0, 1, 0));
  // The epsilon of float is about 1.19e-7, so 1e-7 falls inside the band and 2e-7 outside.
  EXPECT_EQ(Plane<float>::On, f.orientation(Point<float>(0, 0, 1e-7f)));
  EXPECT_EQ(Plane<float>::Front, f.orientation(Point<float>(0, 0, 2e-7f)));
  Plane<long double> l(Point<long double>(0, 0, 0), Point<long double>(1, 0, 0),
                       Point<long double>(0, 1, 0));
  // These bounds fit the 80-bit long double, whose epsilon is about 1.08e-19. With double's
  // epsilon, -1e-17 would be On.
  EXPECT_EQ(Plane<long double>::On, l.orientation(Point<long double>(0, 0, 1e-19L)));
  EXPECT_EQ(Plane<long double>::Back, l.orientation(Point<long double>(0, 0, -1e-17L)));
}

// Unlike orientation, within allows no band around the plane: a point 1e-9 away is refused.
TEST(PlaneTest, WithinIsExact) {
  Plane<double> z2(Point<double>(0, 0, 2), Point<double>(1, 0, 2), Point<double>(0, 1, 2));
  EXPECT_TRUE(z2.within(Point<double>(7, -3, 2)));
  EXPECT_FALSE(z2.within(Point<double>(7, -3, 2.000000001)));
  // A tilted plane whose points do not satisfy n . X = n . A exactly still
  // answers rather than refusing.
  Plane<double> tilted(Point<double>(0.1, 0.2, 0.3), Point<double>(1.7, -0.4, 2.9),
                       Point<double>(-3.3, 0.9, 0.05));
  // The plane's own first point must count as inside even where rounding affects the normal.
  EXPECT_TRUE(tilted.within(tilted.origin()));
}
