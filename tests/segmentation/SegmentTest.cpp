#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "libvorn/Geometry.h"
#include "segmentation/Message.h"
#include "segmentation/Segment.h"

namespace {

using vorn::Point;

// A box of 20 x 30 x 40 angstrom.
constexpr double VOLUME = 24000;

FitOptions runParameters() {
  FitOptions parameters;
  parameters.controlPoints = {0, 1, 2};
  parameters.controlString = "012";
  parameters.maxDegree = 3;
  return parameters;
}

Segment makeSegment(const Coordinates& points) { return Segment(points, runParameters(), VOLUME); }

double pointCost() { return Message::encodeUsingNullModel(VOLUME, 0.001); }
double logStar(double x) { return Message::encodeUsingLogStarModel(x); }

// An alpha helix: 3.6 residues per turn, 1.5 angstrom rise, radius 2.3.
Coordinates helix(int n) {
  Coordinates points;
  for (int i = 0; i < n; i++) {
    double angle = i * 100.0 * M_PI / 180.0;
    points.push_back({2.3 * std::cos(angle), 2.3 * std::sin(angle), 1.5 * i});
  }
  return points;
}

Point<double> toPoint(const std::array<double, 3>& p) { return Point<double>(p[0], p[1], p[2]); }

bool onGrid(double value) {
  double tenths = value * 10;
  return std::fabs(tenths - std::round(tenths)) < 1e-9;
}

// ------------------------------------------------------------ linear model

TEST(LinearModel, DeviationsAgainstPlaneLineAndPreviousFoot) {
  // Start, second point and end span the plane z = 0 with normal (0, 0, -1);
  // the in-plane direction across the line is then (0, -1, 0).
  Segment segment = makeSegment({{0, 0, 0}, {1, 1, 0}, {3, 2, 1}, {5, -1, -2}, {10, 0, 0}});
  vorn::Line<double> line(Point<double>(0, 0, 0), Point<double>(10, 0, 0));
  vorn::Plane<double> plane(Point<double>(0, 0, 0), Point<double>(1, 1, 0),
                            Point<double>(10, 0, 0));
  Coordinates deviations = segment.computeDeviations(line, plane);
  ASSERT_EQ(deviations.size(), 2u);
  // The first step along runs from the start point to the foot at x = 3,
  // not from the foot of point 1.
  Coordinates expected = {{-1, -2, 3}, {2, 1, 2}};
  for (size_t j = 0; j < 2; j++) {
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_NEAR(deviations[j][axis], expected[j][axis], 1e-12) << j << " " << axis;
    }
  }
}

TEST(LinearModel, ShortStretchesCostOnlyTheirPoints) {
  // Up to four points the intermediate points are stated outright: their
  // positions do not matter, only their number.
  Coordinates points = {{0, 0, 0}, {1, 5, 2}, {-3, 2, 7}, {4, 4, 4}};
  for (int n = 2; n <= 4; n++) {
    Coordinates stretch(points.begin(), points.begin() + n);
    Coordinates moved = stretch;
    for (int j = 1; j < n - 1; j++) moved[j][1] += 3.7;
    Segment a = makeSegment(stretch);
    Segment b = makeSegment(moved);
    ASSERT_TRUE(a.fitLinear());
    ASSERT_TRUE(b.fitLinear());
    int k = n - 2;
    EXPECT_DOUBLE_EQ(a.getLinearFit(), pointCost() + logStar(k + 1) + k * pointCost()) << n;
    EXPECT_EQ(a.getLinearFit(), b.getLinearFit()) << n;
  }
}

TEST(LinearModel, MirrorThroughReferencePlaneKeepsTheLength) {
  // The reference plane is z = 0: start, second and last point lie in it.
  Coordinates points = {{0, 0, 0},       {1.2, 2.1, 0},    {3.1, 2.9, 1.4}, {5.3, 2.2, -0.7},
                        {7.4, 1.1, 0.9}, {9.0, -0.4, 0.3}, {12, 0, 0}};
  Coordinates mirrored = points;
  for (auto& p : mirrored) p[2] = -p[2];
  Segment a = makeSegment(points);
  Segment b = makeSegment(mirrored);
  ASSERT_TRUE(a.fitLinear());
  ASSERT_TRUE(b.fitLinear());
  EXPECT_EQ(a.getLinearFit(), b.getLinearFit());
}

// ------------------------------------------------------------ Bezier model

TEST(FreeParameters, ChordLengthsOfEquallySpacedPoints) {
  Segment segment = makeSegment({{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}, {0, 8, 0}});
  segment.estimateFreeParameters();
  EXPECT_EQ(segment.getFreeParameters(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));

  Segment pair = makeSegment({{1, 1, 1}, {1, 1, 1}});
  pair.estimateFreeParameters();
  EXPECT_EQ(pair.getFreeParameters(), (std::vector<double>{0, 1}));

  // No length at all: no division by zero.
  Segment still = makeSegment(Coordinates(4, {2, 2, 2}));
  still.estimateFreeParameters();
  EXPECT_EQ(still.getFreeParameters(), (std::vector<double>{0, 0, 0, 1}));
}

TEST(BezierFit, TwoPointStretchIsAlwaysTheStraightCurve) {
  Segment segment = makeSegment({{1.234, -5.5, 2.0}, {4.5, -3.25, 0.5}});
  for (int c = 0; c <= 2; c++) {
    OptimalFit fit = segment.fitBezierCurve(c);
    ASSERT_TRUE(fit.isPriced()) << c;
    ASSERT_EQ(fit.getNumberOfControlPoints(), 2) << c;
    EXPECT_EQ(fit.getControlPoints()[0], Point<double>(1.234, -5.5, 2.0));
    EXPECT_EQ(fit.getControlPoints()[1], Point<double>(4.5, -3.25, 0.5));
    EXPECT_DOUBLE_EQ(fit.getMessageLength(), pointCost() + 2 * logStar(1)) << c;
  }
}

TEST(BezierFit, ThreePointStretchTiesWithTheStraightCurve) {
  Segment segment = makeSegment({{0, 0, 0}, {2.1, 3.3, 0.4}, {3.8, 0.2, -1.0}});
  OptimalFit straight = segment.fitBezierCurve(0);
  OptimalFit bent = segment.fitBezierCurve(1);
  ASSERT_TRUE(straight.isPriced());
  ASSERT_TRUE(bent.isPriced());
  EXPECT_EQ(bent.getNumberOfControlPoints(), 3);
  EXPECT_EQ(bent.getMessageLength(), straight.getMessageLength());
  EXPECT_DOUBLE_EQ(straight.getMessageLength(),
                   pointCost() + logStar(1) + logStar(2) + pointCost());
  // So a caller keeping the best by operator< keeps the straight one.
  EXPECT_FALSE(bent < straight);
}

std::array<double, 3> quadraticPoint(const std::array<std::array<double, 3>, 3>& q, double t) {
  std::array<double, 3> p;
  for (int axis = 0; axis < 3; axis++) {
    p[axis] = (1 - t) * (1 - t) * q[0][axis] + 2 * t * (1 - t) * q[1][axis] + t * t * q[2][axis];
  }
  return p;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(BezierFit, RecoversTheMiddleControlPointOfABentQuadratic) {
  // Find s such that the chord-length parameter of B(s) among B(0), B(s),
  // B(1) is s itself; the points then lie on the curve at exactly the
  // parameters the fit assigns them.
  std::array<std::array<double, 3>, 3> q = {{{0, 0, 0}, {3.77, 2.84, -0.57}, {4.1, 0.6, 0.9}}};
  auto mismatch = [&](double s) {
    double d1 = distance(quadraticPoint(q, 0), quadraticPoint(q, s));
    double d2 = distance(quadraticPoint(q, s), quadraticPoint(q, 1));
    return d1 / (d1 + d2) - s;
  };
  double lo = 0.7, hi = 0.9;
  ASSERT_GT(mismatch(lo), 0);
  ASSERT_LT(mismatch(hi), 0);
  for (int step = 0; step < 200; step++) {
    double mid = (lo + hi) / 2;
    (mismatch(mid) > 0 ? lo : hi) = mid;
  }
  Segment segment = makeSegment({q[0], quadraticPoint(q, lo), q[2]});
  OptimalFit fit = segment.fitBezierCurve(1);
  ASSERT_EQ(fit.getNumberOfControlPoints(), 3);
  // Truncated towards zero on the 0.1 grid, the negative coordinate too.
  Point<double> middle = fit.getControlPoints()[1];
  EXPECT_NEAR(middle.x(), 3.7, 1e-12);
  EXPECT_NEAR(middle.y(), 2.8, 1e-12);
  EXPECT_NEAR(middle.z(), -0.5, 1e-12);
}

TEST(BezierFit, RecoversTheMiddleControlPointOverSeveralPoints) {
  // Equally spaced points of a straight quadratic (middle control point at
  // the midpoint): least squares over three intermediate points.
  std::array<double, 3> end = {4.54, 2.66, -1.86};
  Coordinates points;
  for (int m = 0; m <= 4; m++) {
    points.push_back({end[0] * m / 4, end[1] * m / 4, end[2] * m / 4});
  }
  Segment segment = makeSegment(points);
  OptimalFit fit = segment.fitBezierCurve(1);
  // The truncated control point leaves the line, so the fit can be priced.
  ASSERT_TRUE(fit.isPriced());
  ASSERT_EQ(fit.getNumberOfControlPoints(), 3);
  Point<double> middle = fit.getControlPoints()[1];
  EXPECT_NEAR(middle.x(), 2.2, 1e-12);
  EXPECT_NEAR(middle.y(), 1.3, 1e-12);
  EXPECT_NEAR(middle.z(), -0.9, 1e-12);
  EXPECT_TRUE(std::isfinite(fit.getMessageLength()));
}

TEST(BezierFit, StraightCurveCostsTheLinearModelPlusItsDegree) {
  // Against a straight curve the deviations are those of the linear model,
  // so the two lengths differ only by the code of the degree, log*(1).
  Coordinates points = {{0, 0, 0},       {1.2, 2.1, 0.3},  {3.1, 2.9, 1.4},   {5.3, 2.2, -0.7},
                        {7.4, 1.1, 0.9}, {9.0, -0.4, 0.3}, {10.2, 0.7, -0.2}, {12, 0, 0}};
  Segment segment = makeSegment(points);
  ASSERT_TRUE(segment.fitLinear());
  OptimalFit straight = segment.fitBezierCurve(0);
  ASSERT_TRUE(straight.isPriced());
  EXPECT_NEAR(straight.getMessageLength(), segment.getLinearFit() + logStar(1), 1e-9);
}

TEST(BezierFit, EveryStretchOfAHelixIsPricedOnTheGrid) {
  Coordinates trace = helix(34);
  for (int i = 0; i < 4; i++) {
    for (int j = i + 1; j < i + 30 && j < 34; j++) {
      Segment segment = makeSegment(Coordinates(trace.begin() + i, trace.begin() + j + 1));
      for (int c = 0; c <= 2; c++) {
        OptimalFit fit = segment.fitBezierCurve(c);
        std::string where =
            std::to_string(i) + ".." + std::to_string(j) + " c=" + std::to_string(c);
        ASSERT_TRUE(fit.isPriced()) << where;
        EXPECT_TRUE(std::isfinite(fit.getMessageLength())) << where;
        const auto& points = fit.getControlPoints();
        EXPECT_EQ(points.front(), toPoint(trace[i])) << where;
        EXPECT_EQ(points.back(), toPoint(trace[j])) << where;
        for (size_t p = 1; p + 1 < points.size(); p++) {
          EXPECT_TRUE(onGrid(points[p].x()) && onGrid(points[p].y()) && onGrid(points[p].z()))
              << where << " control point " << p;
        }
      }
    }
  }
}

// A walk of 3.8 angstrom steps in random directions.
Coordinates randomWalk(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  Coordinates points = {{1.0, -2.0, 3.0}};
  for (int i = 1; i < n; i++) {
    std::array<double, 3> direction = {step(generator), step(generator), step(generator)};
    double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                              direction[2] * direction[2]);
    std::array<double, 3> next = points.back();
    for (int axis = 0; axis < 3; axis++) next[axis] += direction[axis] * 3.8 / length;
    points.push_back(next);
  }
  return points;
}

// A fit given a length to abandon at either completes as the fit without
// one, bit for bit, or is abandoned, and then its own length reaches that
// limit. Limits just around the length test the safety margin both ways.
TEST(BezierFit, WithALimitCompletesBitForBitOrReachesTheLimit) {
  const double infinity = std::numeric_limits<double>::infinity();
  std::vector<Coordinates> traces = {helix(30), randomWalk(30, 7), randomWalk(30, 8)};
  int abandoned = 0;
  for (size_t t = 0; t < traces.size(); t++) {
    for (int last : {3, 5, 8, 12, 20, 29}) {
      Segment segment = makeSegment(Coordinates(traces[t].begin(), traces[t].begin() + last + 1));
      for (int c = 0; c <= 2; c++) {
        OptimalFit exact = segment.fitBezierCurve(c);
        ASSERT_TRUE(exact.isPriced());
        double length = exact.getMessageLength();
        for (double limit :
             {length - 100, length - 1, length, length + 1e-6, length + 1, infinity}) {
          std::string where = "trace " + std::to_string(t) + " 0.." + std::to_string(last) +
                              " c=" + std::to_string(c) + " limit " + std::to_string(limit);
          OptimalFit bounded = segment.fitBezierCurve(c, limit);
          if (!bounded.isPriced()) {
            abandoned++;
            EXPECT_GE(length, limit) << where;
            continue;
          }
          EXPECT_EQ(bounded.getMessageLength(), length) << where;
          EXPECT_EQ(bounded.getControlPoints(), exact.getControlPoints()) << where;
        }
      }
    }
  }
  EXPECT_GT(abandoned, 0);
}

// A stretch read in place from a trace, with the trace's step lengths, is
// the same stretch as one that holds a copy of its points: the same curve
// parameters, fits and lengths, bit for bit, also when copied.
TEST(BezierFit, StretchReadInPlaceFitsAsACopy) {
  Coordinates trace = randomWalk(40, 3);
  std::vector<double> steps(trace.size(), 0.0);
  for (size_t m = 1; m < trace.size(); m++) {
    steps[m] = vorn::geometry::distance(toPoint(trace[m - 1]), toPoint(trace[m]));
  }
  for (int first : {0, 7}) {
    for (int count : {2, 3, 4, 9, 30}) {
      Segment copied =
          makeSegment(Coordinates(trace.begin() + first, trace.begin() + first + count));
      Segment inPlace(trace.data() + first, count, steps.data() + first, VOLUME);
      Segment copyOfView = inPlace;
      for (Segment* segment : {&copied, &inPlace, &copyOfView}) segment->estimateFreeParameters();
      EXPECT_EQ(copied.getFreeParameters(), inPlace.getFreeParameters());
      EXPECT_EQ(copied.length(), copyOfView.length());
      for (int c = 0; c <= 2; c++) {
        OptimalFit expected = copied.fitBezierCurve(c);
        for (Segment* segment : {&inPlace, &copyOfView}) {
          OptimalFit fit = segment->fitBezierCurve(c);
          EXPECT_EQ(expected.isPriced(), fit.isPriced());
          EXPECT_EQ(expected.getMessageLength(), fit.getMessageLength());
          EXPECT_EQ(expected.getControlPoints(), fit.getControlPoints());
        }
      }
    }
  }
}

// ------------------------------------------------------------ degenerate

struct DegenerateCase {
  std::string name;
  Coordinates points;
  bool linearPriced;
  bool straightPriced;
};

TEST(DegenerateStretch, IsUnpricedOrFiniteNeverNaN) {
  Coordinates line6, same6, same3, loop6, flat6;
  for (int i = 0; i < 6; i++) {
    line6.push_back({3.8 * i, 0, 0});
    same6.push_back({1.5, -2, 7});
    double angle = i * 2 * M_PI / 5;
    loop6.push_back({4 * std::cos(angle), 4 * std::sin(angle), 0});
    flat6.push_back({3.0 * i, (i % 2) * 2.0, 0});
  }
  loop6.back() = loop6.front();
  same3 = Coordinates(3, {1.5, -2, 7});
  std::vector<DegenerateCase> cases = {
      // No plane through collinear or coincident points, no line of zero
      // length: whatever needs them cannot be priced.
      {"straight", line6, false, false},
      {"one point six times", same6, false, false},
      {"closed loop", loop6, false, false},
      // Too few points to need any geometry: always priced.
      {"one point three times", same3, true, true},
      {"one point twice", Coordinates(2, {1.5, -2, 7}), true, true},
      // A flat zigzag is an ordinary stretch.
      {"flat zigzag", flat6, true, true},
  };
  for (const DegenerateCase& c : cases) {
    Segment segment = makeSegment(c.points);
    EXPECT_EQ(segment.fitLinear(), c.linearPriced) << c.name;
    EXPECT_TRUE(std::isfinite(segment.getLinearFit())) << c.name;
    EXPECT_EQ(segment.fitBezierCurve(0).isPriced(), c.straightPriced) << c.name;
    for (int count = 0; count <= 2; count++) {
      OptimalFit fit = segment.fitBezierCurve(count);
      EXPECT_TRUE(std::isfinite(fit.getMessageLength())) << c.name << " c=" << count;
      for (const auto& p : fit.getControlPoints()) {
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()))
            << c.name << " c=" << count;
      }
      if (!fit.isPriced()) {
        EXPECT_EQ(fit.getNumberOfControlPoints(), 0) << c.name;
      }
    }
  }
}

// ------------------------------------------------------------ proteins

// The C-alpha positions of the ATOM records of a single-model file, read by
// their fixed columns (the structure reader is tested on its own).
Coordinates readCalphaTrace(const std::string& path) {
  Coordinates trace;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.compare(0, 6, "ATOM  ") != 0 || line.compare(12, 4, " CA ") != 0) continue;
    trace.push_back({std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)),
                     std::stod(line.substr(46, 8))});
  }
  return trace;
}

double boundingBoxVolume(const Coordinates& trace) {
  std::array<double, 3> low = trace[0], high = trace[0];
  for (const auto& p : trace) {
    for (int axis = 0; axis < 3; axis++) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  }
  return (high[0] - low[0]) * (high[1] - low[1]) * (high[2] - low[2]);
}

struct ProteinTrace {
  std::string name;
  std::string path;
  size_t residues;
};

// Lysozyme from the real data beside the project, and the bundled example's
// chain, which every checkout holds.
const ProteinTrace PROTEIN_TRACES[] = {
    {"lysozyme_1hel", std::string(TRACEFIT_DATA_DIR) + "/1hel.pdb", 129},
    {"example_5eep", std::string(TRACEFIT_SOURCE_DIR) + "/tests/fixtures/plddt/5eep-plddt.pdb",
     140},
};

class RealProtein : public ::testing::TestWithParam<ProteinTrace> {};

TEST_P(RealProtein, EveryStretchAndEveryFitIsPriced) {
  const ProteinTrace& protein = GetParam();
  if (!std::ifstream(protein.path)) GTEST_SKIP() << "no " << protein.path;
  Coordinates trace = readCalphaTrace(protein.path);
  ASSERT_EQ(trace.size(), protein.residues);
  double volume = boundingBoxVolume(trace);
  int n = static_cast<int>(trace.size());
  for (int i = 0; i < n; i++) {
    for (int j = i + 1; j < n && j < i + 30; j++) {
      Segment segment(Coordinates(trace.begin() + i, trace.begin() + j + 1), runParameters(),
                      volume);
      std::string where = std::to_string(i) + ".." + std::to_string(j);
      ASSERT_TRUE(segment.fitLinear()) << where;
      for (int c = 0; c <= 2; c++) {
        OptimalFit fit = segment.fitBezierCurve(c);
        ASSERT_TRUE(fit.isPriced()) << where << " c=" << c;
        ASSERT_TRUE(std::isfinite(fit.getMessageLength())) << where << " c=" << c;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Traces, RealProtein, ::testing::ValuesIn(PROTEIN_TRACES),
                         [](const auto& info) { return info.param.name; });

}  // namespace
