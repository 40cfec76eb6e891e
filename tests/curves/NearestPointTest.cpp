#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "curves/BezierCurve.h"
#include "curves/TestCurves.h"
#include "libvorn/Plane.h"
#include "support/Numeric.h"

using namespace test_curves;
using vorn::Point;
using vorn::Vector;

namespace {

Curve unitLine() { return curve({Point<double>(0, 0, 0), Point<double>(1, 0, 0)}); }

// Value and derivative of B at t from the Bernstein basis, independent of
// the curve's own polynomial forms.
struct Evaluation {
  Point<double> b;
  Point<double> first;
  Point<double> second;
};

Evaluation evaluate(const std::vector<Point<double>>& q, double t) {
  const int n = static_cast<int>(q.size()) - 1;
  Evaluation e;
  for (int i = 0; i <= n; i++) e.b += q[i] * bernstein(n, i, t);
  for (int i = 0; i < n; i++) e.first += (q[i + 1] - q[i]) * (n * bernstein(n - 1, i, t));
  for (int i = 0; i + 1 < n; i++) {
    e.second += (q[i + 2] - q[i + 1] * 2 + q[i]) * (n * (n - 1) * bernstein(n - 2, i, t));
  }
  return e;
}

// (B(t) - P) . B'(t), whose roots are the stationary points of the distance.
double stationarity(const std::vector<Point<double>>& q, const Point<double>& p, double t) {
  Evaluation e = evaluate(q, t);
  return (e.b - p) * e.first;
}

// The size of the terms of the derivative of the stationarity function,
// |B'|^2 + |B - P| |B''|: how fast it can change with t on this curve.
double stationaritySlopeScale(const std::vector<Point<double>>& q, const Point<double>& p,
                              double t) {
  Evaluation e = evaluate(q, t);
  auto length = [](const Point<double>& v) { return v.positionVector().l2Norm(); };
  return length(e.first) * length(e.first) + length(e.b - p) * length(e.second);
}

}  // namespace

TEST(NearestPointTest, ProjectOntoALineIsTheUnclampedFoot) {
  Curve line = curve({Point<double>(0, 0, 0), Point<double>(2, 0, 0)});
  std::vector<double> candidates = line.project(Point<double>(3, 1, 0));
  ASSERT_EQ(1u, candidates.size());
  EXPECT_DOUBLE_EQ(1.5, candidates[0]);
  // No candidate lies in [0, 1], so all of them are considered.
  expectPointNear(Point<double>(3, 0, 0), line.nearestPoint(Point<double>(3, 1, 0), candidates));
}

TEST(NearestPointTest, ProjectOntoAQuadratic) {
  // The cubic 16t^3 - 24t^2 + 30t - 11 has the single real root 0.5.
  std::vector<double> candidates = arch().project(Point<double>(1, 5, 0));
  ASSERT_EQ(1u, candidates.size());
  EXPECT_NEAR(0.5, candidates[0], 1e-12);
  // Beyond the centre of curvature of the top there are three.
  std::vector<double> three = arch().project(Point<double>(1, 0, 0));
  ASSERT_EQ(3u, three.size());
  std::sort(three.begin(), three.end());
  EXPECT_NEAR(0.5, three[1], 1e-12);
  EXPECT_NEAR(1 - three[2], three[0], 1e-12);
}

TEST(NearestPointTest, ProjectOntoACubic) {
  // An S-shaped cubic, symmetric through its middle point (1.5, 0, 0).
  Curve s = curve({Point<double>(0, 0, 0), Point<double>(1, 2, 0), Point<double>(2, -2, 0),
                   Point<double>(3, 0, 0)});
  std::vector<double> candidates = s.project(Point<double>(1.5, 0, 3));
  ASSERT_FALSE(candidates.empty());
  bool middle = std::any_of(candidates.begin(), candidates.end(),
                            [](double t) { return std::fabs(t - 0.5) < 2e-7; });
  EXPECT_TRUE(middle);
}

TEST(NearestPointTest, ChoiceFiltersToTheUnitInterval) {
  Curve line = unitLine();
  // -0.2 would be nearest to P but lies outside [0, 1].
  expectPointNear(Point<double>(0.4, 0, 0),
                  line.nearestPoint(Point<double>(-0.2, 0, 0), {-0.2, 0.4, 1.3}));
  expectPointNear(Point<double>(1.5, 0, 0),
                  line.nearestPoint(Point<double>(1.5, 0, 0), {1.2, 1.5}));
  expectPointNear(Point<double>(1.2, 0, 0),
                  line.nearestPoint(Point<double>(1.0, 0, 0), {1.5, 1.2}));
  // Both ends are inside the interval.
  EXPECT_EQ(1.0, line.nearestPoint(0.9, {0.0, 1.0}));
  EXPECT_EQ(0.0, line.nearestPoint(0.1, {0.0, 1.0}));
}

TEST(NearestPointTest, TiesKeepTheEarlierCandidate) {
  Curve line = unitLine();
  EXPECT_EQ(0.25, line.nearestPoint(0.5, {0.25, 0.75}));
  EXPECT_EQ(0.75, line.nearestPoint(0.5, {0.75, 0.25}));
  expectPointNear(Point<double>(0.25, 0, 0),
                  line.nearestPoint(Point<double>(0.5, 1, 0), {0.25, 0.75}));
}

TEST(NearestPointTest, ParameterChoiceMeasuresInSpace) {
  // Both 0.1 and 0.9 lie at the same height of the arch; the reference at
  // 0.85 is nearer in space to 0.9.
  EXPECT_EQ(0.9, arch().nearestPoint(0.85, {0.1, 0.9}));
  EXPECT_EQ(0.1, arch().nearestPoint(0.3, {0.9, 0.1}));
}

TEST(NearestPointTest, SignedDistance) {
  Curve c = arch();
  Vector<double> up{0, 0, 1};
  // At t = 0.5 the curve point is (1, 1, 0), the tangent (1, 0, 0) and the
  // plane's normal up x tangent = (0, 1, 0).
  EXPECT_DOUBLE_EQ(2, c.signedDistance(Point<double>(1, 3, 0), 0.5, up));
  EXPECT_DOUBLE_EQ(-2, c.signedDistance(Point<double>(1, -1, 0), 0.5, up));
  EXPECT_DOUBLE_EQ(-5, c.signedDistance(Point<double>(1, -2, 4), 0.5, up));
  EXPECT_EQ(0, c.signedDistance(c.getPoint(0.3), 0.3, up));
  // A point within the machine epsilon of the plane counts as on it.
  EXPECT_EQ(0, c.signedDistance(Point<double>(1, 1, 7), 0.5, up));
  Vector<double> alongTangent{2, 0, 0};
  try {
    c.signedDistance(Point<double>(1, 3, 0), 0.5, alongTangent);
    FAIL() << "nothing thrown";
  } catch (const std::length_error& error) {
    EXPECT_STREQ("Normalizing a vector of zero length!", error.what());
  }
}

// The signed distance gives the orientation of the point for the plane
// through the curve point spanned by v and the tangent, as vorn::Plane works
// it out, times the distance: for points far from that plane, and for
// points within a few machine epsilons of it (a small curve near the origin,
// the point moved off the curve along the normal), where the dead band and
// the rounding decide.
TEST(NearestPointTest, SignedDistanceAgreesWithThePlane) {
  std::mt19937 random(25);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double epsilon = std::numeric_limits<double>::epsilon();
  const double offsets[] = {0, 0.25, -0.25, 0.5, -0.5, 0.9, -0.9, 1, -1, 1.1, -1.1, 2, -2, 64, 1e9};
  int onThePlane = 0;
  for (int trial = 0; trial < 400; trial++) {
    const bool small = trial % 2 == 0;
    const double size = small ? 0.5 : 20;
    std::vector<Point<double>> q;
    for (int k = 0; k < 4; k++)
      q.emplace_back(size * unit(random), size * unit(random), size * unit(random));
    Curve c = curve(q);
    const double t = (unit(random) + 1) / 2;
    const Point<double> onCurve = c.getPoint(t);
    const Vector<double> v{unit(random), unit(random), unit(random)};
    const vorn::Plane<double> plane(onCurve, v, c.tangentVector(t));
    const Vector<double> n = plane.normal();
    const Point<double> inPlane =
        small ? onCurve : onCurve + Point<double>(v[0], v[1], v[2]) * (size * unit(random));
    for (double offset : offsets) {
      const Point<double> p = inPlane + Point<double>(n[0], n[1], n[2]) * (offset * epsilon);
      const int face = static_cast<int>(plane.orientation(p));
      onThePlane += face == 0;
      ASSERT_EQ(face * vorn::geometry::distance(p, onCurve), c.signedDistance(p, t, onCurve, v))
          << "trial " << trial << ", offset " << offset;
      ASSERT_EQ(std::fabs(c.signedDistance(p, t, onCurve, v)), c.unsignedDistance(p, t, onCurve, v))
          << "trial " << trial << ", offset " << offset;
    }
  }
  EXPECT_GT(onThePlane, 200);
}

// Where the side is in doubt or the plane cannot be built, the distance
// without a side answers as the signed one does: the same magnitude, the
// same refusal. The cases sit on both sides of every threshold of the plain
// case: v turned from the tangent by small angles, the point turned from the
// side plane by small angles, the curve point far out, a curve without a
// tangent, a point not a number.
TEST(NearestPointTest, UnsignedDistanceIsTheMagnitudeOfTheSignedOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double shift;     // moves the whole curve and point along x
    double vAngle;    // of v from the tangent (1, 0, 0), in the x-z plane
    double offAngle;  // of P - Q from the normal (0, 1, 0) towards the tangent
    double offset;    // |P - Q|
  };
  std::vector<Case> cases;
  for (double shift : {0.0, 9.9e4, 1.1e5, 1e12})
    for (double vAngle : {0.0, 1e-17, 1e-12, 1e-6, 9e-4, 1.1e-3, 0.3, 1.5707963267948966})
      for (double offAngle : {0.0, 1.0, 1.5707963267948966, 1.5707, 1.5707963267948966 - 1e-13})
        for (double offset : {0.0, 1e-12, 1e-9, 1.0, 1e6})
          cases.push_back({shift, vAngle, offAngle, offset});
  auto outcome = [](auto&& distance) -> std::string {
    try {
      double d = distance();
      if (std::isnan(d)) return "nan";
      char text[40];
      std::snprintf(text, sizeof text, "%a", d);
      return text;
    } catch (const std::length_error& error) {
      return error.what();
    }
  };
  for (const Case& k : cases) {
    // The arch y = 2t(1 - t) in the x-y plane: at t = 0.5 the point (1, 1, 0)
    // with the tangent along x.
    Curve c = curve({Point<double>(k.shift, 0, 0), Point<double>(k.shift + 1, 2, 0),
                     Point<double>(k.shift + 2, 0, 0)});
    const Point<double> q = c.getPoint(0.5);
    const Vector<double> v{std::cos(k.vAngle), 0, std::sin(k.vAngle)};
    const Point<double> p =
        q + Point<double>(std::sin(k.offAngle), std::cos(k.offAngle), 0) * k.offset;
    ASSERT_EQ(outcome([&] { return std::fabs(c.signedDistance(p, 0.5, q, v)); }),
              outcome([&] { return c.unsignedDistance(p, 0.5, q, v); }))
        << "shift " << k.shift << " v angle " << k.vAngle << " off angle " << k.offAngle
        << " offset " << k.offset;
  }
  Curve collapsed(std::vector<Point<double>>(3, Point<double>(1, 2, 3)));
  const Vector<double> up{0, 0, 1};
  for (const Point<double>& p : {Point<double>(1, 2, 4), Point<double>(nan, 0, 0)}) {
    EXPECT_EQ(
        outcome([&] { return std::fabs(collapsed.signedDistance(p, 0.5, up)); }),
        outcome([&] { return collapsed.unsignedDistance(p, 0.5, collapsed.getPoint(0.5), up); }));
  }
  Curve c = arch();
  const Point<double> p(nan, 3, 0);
  EXPECT_EQ(outcome([&] { return std::fabs(c.signedDistance(p, 0.5, up)); }),
            outcome([&] { return c.unsignedDistance(p, 0.5, c.getPoint(0.5), up); }));
}

TEST(NearestPointDeathTest, UnsupportedDegree) {
  Curve quartic = curve({Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(2, 1, 0),
                         Point<double>(3, 0, 0), Point<double>(4, 0, 0)});
  EXPECT_THROW(quartic.project(Point<double>(1, 1, 1)), std::invalid_argument);
}

TEST(NearestPointTest, StraightCurvesOfHigherDegreeAreSolvedAsLines) {
  // A middle control point at the midpoint of the ends makes the cubic's top
  // coefficient A . A vanish; the stationary point is still found.
  Curve quadratic = curve({Point<double>(0, 0, 0), Point<double>(1, 1, 1), Point<double>(2, 2, 2)});
  std::vector<double> candidates = quadratic.project(Point<double>(1, 0, 0));
  ASSERT_EQ(1u, candidates.size());
  EXPECT_NEAR(1.0 / 6, candidates[0], 1e-12);

  Curve inexact = curve({Point<double>(0.1, 0.2, 0.3), Point<double>(0.25, 0.35, 0.45),
                         Point<double>(0.4, 0.5, 0.6)});
  std::vector<double> near = inexact.project(Point<double>(0.25, 0.35, 0.45));
  ASSERT_FALSE(near.empty());
  EXPECT_NEAR(0.5, inexact.nearestPoint(0.5, near), 1e-9);

  Curve cubic = curve({Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(2, 0, 0),
                       Point<double>(3, 0, 0)});
  std::vector<double> cubicCandidates = cubic.project(Point<double>(0.75, 4, 0));
  ASSERT_EQ(1u, cubicCandidates.size());
  EXPECT_NEAR(0.25, cubicCandidates[0], 1e-12);
}

TEST(NearestPointTest, CollapsedCurveOffersItsEnds) {
  Point<double> q(1, 2, 3);
  for (int degree : {2, 3}) {
    Curve point(std::vector<Point<double>>(degree + 1, q));
    EXPECT_EQ((std::vector<double>{0, 1}), point.project(Point<double>(0, 0, 0)));
    EXPECT_EQ((std::vector<double>{0, 1}), point.project(q));
  }
}

// Every candidate of project makes (B(t) - P) . B'(t) vanish, and a dense
// sampling of that function finds no sign change that no candidate explains.
TEST(NearestPointTest, RandomCurvesAndPoints) {
  std::mt19937 random(8675309);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  for (int degree = 2; degree <= 3; degree++) {
    for (int trial = 0; trial < 500; trial++) {
      std::vector<Point<double>> q;
      for (int i = 0; i <= degree; i++) {
        q.push_back(Point<double>(coordinate(random), coordinate(random), coordinate(random)));
      }
      Point<double> p(coordinate(random), coordinate(random), coordinate(random));
      Curve c(q);
      std::vector<double> candidates = c.project(p);
      ASSERT_FALSE(candidates.empty());

      // Roots are found to about 1e-7 in t (bisection), a little worse after
      // deflation, so the residual may be that step times the slope.
      for (double t : candidates) {
        EXPECT_LE(std::fabs(stationarity(q, p, t)), 2e-6 * stationaritySlopeScale(q, p, t))
            << "degree " << degree << " trial " << trial << " t " << t;
      }

      const int samples = 3000;
      const double lo = -1;
      const double hi = 2;
      const double step = (hi - lo) / samples;
      double previous = stationarity(q, p, lo);
      for (int k = 1; k <= samples; k++) {
        double t = lo + k * step;
        double value = stationarity(q, p, t);
        if ((previous < 0) != (value < 0)) {
          double left = t - step;
          bool explained = std::any_of(candidates.begin(), candidates.end(),
                                       [&](double x) { return x >= left - 1e-5 && x <= t + 1e-5; });
          EXPECT_TRUE(explained) << "degree " << degree << " trial " << trial
                                 << ": stationary point in [" << left << ", " << t << "] missed";
        }
        previous = value;
      }
    }
  }
}

// The one-step search of a trace must pick, bit for bit, what project and
// nearestParameter pick together, whichever candidate wins: random curves
// with references near either end and in the middle, and curves whose
// stationarity polynomial falls to a lower degree.
TEST(NearestPointTest, OneStepSearchPicksWhatProjectAndChoicePick) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  std::vector<Curve> curves = {
      curve({Point<double>(0, 0, 0), Point<double>(1, 0, 0), Point<double>(2, 0, 0),
             Point<double>(3, 0, 0)}),
      Curve(std::vector<Point<double>>(4, Point<double>(1, 2, 3))),
      curve({Point<double>(0, 0, 0), Point<double>(1, 1, 1), Point<double>(2, 2, 2)})};
  for (int trial = 0; trial < 300; trial++) {
    std::vector<Point<double>> q;
    for (int i = 0; i <= 3; i++) {
      q.push_back(Point<double>(coordinate(random), coordinate(random), coordinate(random)));
    }
    curves.push_back(Curve(q));
  }
  for (size_t index = 0; index < curves.size(); index++) {
    const Curve& c = curves[index];
    for (int sample = 0; sample < 5; sample++) {
      Point<double> p(coordinate(random), coordinate(random), coordinate(random));
      for (double s : {0.0, 0.5, 1.0}) {
        Point<double> reference = c.getPoint(s);
        Curve::Candidates candidates;
        c.project(p, candidates);
        Point<double> expectedPoint;
        double expected = c.nearestParameter(reference, candidates, expectedPoint);
        Point<double> nearest;
        double picked = c.nearestStationaryParameter(p, reference, nearest);
        ASSERT_EQ(expected, picked) << "curve " << index << " sample " << sample;
        ASSERT_EQ(expectedPoint.coordinates(), nearest.coordinates()) << "curve " << index;
      }
    }
  }
}
