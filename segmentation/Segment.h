#ifndef TRACEFIT_SEGMENTATION_SEGMENT_H
#define TRACEFIT_SEGMENTATION_SEGMENT_H

// One stretch of consecutive points of the canonical C-alpha trace, first
// and last point included, and what it costs to transmit it: under a
// straight line (the linear model) and under Bezier curves of degree 1 to 3
// between its first and last point (the Bezier model).
//
// Degenerate geometry. The deviations of a stretch are measured in a
// reference plane (and, for the linear model, against a line); coincident or
// collinear defining points, a zero-length span or a curve tangent parallel
// to the plane's normal leave that geometry undefined. Such a candidate is
// not priced: `fitLinear` returns false and `fitBezierCurve` returns an
// unpriced `OptimalFit` (see `OptimalFit::isPriced`). No fit ever yields a
// NaN or ends the program because of its geometry; a stretch whose
// deviations need no geometry (too few points) is always priced.

#include <array>
#include <memory>
#include <vector>

#include "curves/BezierCurve.h"
#include "libvorn/Line.h"
#include "libvorn/Plane.h"
#include "libvorn/Point.h"
#include "libvorn/SmallVector.h"
#include "segmentation/FitOptions.h"
#include "segmentation/OptimalFit.h"
#include "support/Coordinates.h"

class Segment {
 public:
  // The n >= 2 points of the stretch (pass an rvalue to avoid a copy), the
  // run parameters and the bounding-box volume of the whole trace. The fits
  // of a stretch need none of the run's options: the segment keeps only the
  // points and the volume.
  Segment(Coordinates coordinates, const FitOptions& parameters, double volume);
  // The `count` points from `first` on, read where they are: the caller
  // keeps them alive as long as the segment. `stepLengths[m]` is the
  // distance from point m - 1 to point m (m = 1 .. count - 1), as
  // vorn::geometry::distance gives it; a search of one trace works them out
  // once for all of its stretches.
  Segment(const std::array<double, 3>* first, int count, const double* stepLengths, double volume);

  int getNumberOfPoints() const { return numberOfPoints; }
  // The points strictly between the first and the last: n - 2.
  int getNumberOfIntermediatePoints() const { return numberOfIntermediatePoints; }
  std::array<double, 3> getCoordinates(int index) const { return points[index]; }
  // Length of the polyline through all points.
  double length() const;

  // --- Linear model ---

  // Prices the stretch under the straight line from its first to its last
  // point. Returns false, leaving the fit unpriced, when the line or the
  // reference plane through the first, second and last point is undefined.
  bool fitLinear();
  // The linear message length in bits; 0 before `fitLinear` or when unpriced.
  double getLinearFit() const { return linearFit; }
  // (off the plane, off the line, along the line) for the points 2 .. n - 2.
  Coordinates computeDeviations(const vorn::Line<double>& line,
                                const vorn::Plane<double>& plane) const;
  // Bits of the stretch under the linear model with these deviations.
  double messageLength(const Coordinates& deviations) const;

  // --- Bezier model ---

  // Chord-length curve parameters: the polyline length up to each point over
  // the whole polyline length. A stretch of zero length (all points equal)
  // gets 0 for every point but the last, which makes any least-squares
  // placement singular, so its fits fall back to the straight curve.
  void estimateFreeParameters();
  std::vector<double> getFreeParameters() const { return freeParameters.toVector(); }
  // The fit with `intermediateControlPoints` (0, 1 or 2) control points
  // placed by least squares on the 0.1 grid. A singular placement falls back
  // to the straight curve. Returns an unpriced fit when the curve's
  // reference geometry is degenerate (see the head of this file).
  OptimalFit fitBezierCurve(int intermediateControlPoints);
  // The same fit, which may be abandoned once its message length is known
  // to be at least `abandonAt` bits; an abandoned fit is returned unpriced.
  // A fit that is not abandoned is the one above, bit for bit.
  OptimalFit fitBezierCurve(int intermediateControlPoints, double abandonAt);
  // The reference plane: for degree 1 through the first, second and last
  // point (a default plane for a two-point stretch), else through control
  // points 0, 1 and the last. Throws length_error when degenerate.
  vorn::Plane<double> constructPlane(const BezierCurve<double>& curve) const;
  // (off the plane, off the curve, along the curve) for the examined points;
  // throws length_error on degenerate geometry.
  Coordinates getDeviations(const BezierCurve<double>& curve) const;
  // `getDeviations` when the stretch has enough points to need them, else
  // an empty list.
  Coordinates computeDeviations(const BezierCurve<double>& curve) const;
  // Bits of the stretch under the curve with these deviations.
  double messageLength(const BezierCurve<double>& curve, const Coordinates& deviations) const;

  // Slots kept for the summary only; nothing fills them in a run.
  double getBezierCurveFit(int slot) const { return bezierCurveFit[slot]; }
  // The smallest of the three slots.
  double getOptimalFit() const;
  void printInfo() const;

 private:
  vorn::Point<double> pointAt(int index) const { return vorn::Point<double>(points[index]); }
  double stepLength(int m) const;
  bool needsDeviations(int degree) const;
  bool referencePlaneIsDefined(const BezierCurve<double>& curve) const;
  template <class Columns>
  bool collectDeviations(const BezierCurve<double>& curve, bool withSides, double abandonAt,
                         Columns& columns, int& count) const;
  double messageLength(int degree, const double* offPlane, const double* offCurve,
                       const double* along, int count) const;
  double curveBits(int degree) const;
  double bitsBesideDeviations(int degree) const;
  bool placeIntermediateControlPoints(int count, vorn::Point<double>* controlPoints) const;
  template <int Count>
  bool placeControlPoints(vorn::Point<double>* controlPoints) const;
  double pointCost() const;

  double volume;
  int numberOfIntermediatePoints;
  int numberOfPoints;
  vorn::Point<double> start;
  vorn::Point<double> end;
  // The points of a segment that owns them (none for a view), shared by its
  // copies as they never change, and where the points are read: into
  // `owned` or into the caller's trace.
  std::shared_ptr<const Coordinates> owned;
  const std::array<double, 3>* points = nullptr;
  const double* stepLengths = nullptr;
  // Held without a heap allocation for stretches of up to 32 points, as
  // the search makes a segment for every stretch it prices.
  vorn::SmallVector<double, 32> freeParameters;
  bool freeParametersEstimated = false;
  double linearFit;
  std::array<double, 3> bezierCurveFit;
  std::array<vorn::Point<double>, 3> intermediateControlPoints;
};

#endif
