// The kernels of a Bezier run: the nearest point of a quadratic and of a
// cubic curve to each point of a stretch, one least-squares fit of a
// stretch of 30 points, and one row of the code-length matrix (the fits of
// the 29 stretches that start at one residue).
//
// The trace is a synthetic C-alpha trace (helix, strand, loop, 3.8 A steps),
// so that the curves and the roots met are those of a real run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/StandardForm.h"
#include "curves/BezierCurve.h"
#include "libvorn/Geometry.h"
#include "results/Parameters.h"
#include "results/Structure.h"
#include "segmentation/Segment.h"

namespace {

using Point = vorn::Point<double>;

// Helix (100 degrees and 1.5 A a residue), strand and a loop of bends, in
// turn; deterministic.
std::vector<Point> syntheticTrace(int n) {
  std::vector<Point> points;
  double x = 0, y = 0, z = 0;
  for (int i = 0; points.size() < static_cast<size_t>(n); i++) {
    int element = (i / 12) % 3;
    double a = i * 100.0 * M_PI / 180.0;
    if (element == 0) {
      points.push_back(Point(x + 2.3 * std::cos(a), y + 2.3 * std::sin(a), z + 1.5 * i));
    } else if (element == 1) {
      points.push_back(Point(x + 3.3 * i, y + (i % 2 ? 0.9 : -0.9), z + 1.5 * i));
    } else {
      points.push_back(Point(x + 3.3 * i + 2.0 * std::sin(0.7 * i), y + 2.5 * std::cos(0.9 * i),
                             z + 1.5 * i + std::sin(1.3 * i)));
    }
  }
  return points;
}

Parameters bezierParameters() {
  Parameters parameters;
  parameters.pdbFile = "benchmark.pdb";
  parameters.controlPoints = {0, 1, 2};
  parameters.controlString = "012";
  parameters.maxDegree = 3;
  return parameters;
}

Coordinates coordinatesOf(const std::vector<Point>& points, int first, int count) {
  Coordinates result;
  for (int i = first; i < first + count; i++) {
    result.push_back({points[i].x(), points[i].y(), points[i].z()});
  }
  return result;
}

// A stretch of 30 points and the curve of the given degree fitted to it.
struct Stretch {
  std::vector<Point> points;
  BezierCurve<double> curve;
  vorn::Plane<double> plane;
};

Stretch fittedStretch(int degree) {
  std::vector<Point> trace = syntheticTrace(60);
  Segment segment(coordinatesOf(trace, 14, 30), bezierParameters(), 1e5);
  OptimalFit fit = segment.fitBezierCurve(degree - 1);
  Stretch stretch{std::vector<Point>(trace.begin() + 14, trace.begin() + 44),
                  BezierCurve<double>(fit.getControlPoints()), vorn::Plane<double>()};
  stretch.plane = segment.constructPlane(stretch.curve);
  return stretch;
}

// The nearest-point search of the deviations: each point, projected into
// the reference plane, matched to the curve next to the previous match.
void nearestPoints(benchmark::State& state, int degree) {
  Stretch stretch = fittedStretch(degree);
  BezierCurve<double>::Candidates candidates;
  for (auto _ : state) {
    double previous = 0;
    for (size_t j = 1; j + 1 < stretch.points.size(); j++) {
      Point inPlane = vorn::geometry::project(stretch.points[j], stretch.plane);
      stretch.curve.project(inPlane, candidates);
      previous = stretch.curve.nearestParameter(previous, candidates);
    }
    benchmark::DoNotOptimize(previous);
  }
  state.SetItemsProcessed(state.iterations() * (stretch.points.size() - 2));
}

void BM_NearestPointQuadratic(benchmark::State& state) { nearestPoints(state, 2); }
void BM_NearestPointCubic(benchmark::State& state) { nearestPoints(state, 3); }

// One fit with 0, 1 or 2 intermediate control points.
void BM_FitBezierCurve30(benchmark::State& state) {
  std::vector<Point> trace = syntheticTrace(60);
  Segment segment(coordinatesOf(trace, 14, 30), bezierParameters(), 1e5);
  const int intermediate = static_cast<int>(state.range(0));
  for (auto _ : state) {
    OptimalFit fit = segment.fitBezierCurve(intermediate);
    benchmark::DoNotOptimize(fit);
  }
}

// One row of the code-length matrix: 29 stretches, each fitted with 0, 1
// and 2 intermediate control points, on the canonical trace.
void BM_CodeLengthMatrixRow(benchmark::State& state) {
  Parameters parameters = bezierParameters();
  Structure structure(syntheticTrace(300));
  StandardForm form(parameters, &structure);
  form.transform();
  form.boundingBox();
  int i = 0;
  for (auto _ : state) {
    form.computeCodeLengthRowBezier(100 + i);
    i = (i + 1) % 100;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_NearestPointQuadratic);
BENCHMARK(BM_NearestPointCubic);
BENCHMARK(BM_FitBezierCurve30)->DenseRange(0, 2);
BENCHMARK(BM_CodeLengthMatrixRow);
