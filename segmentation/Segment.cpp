#include "segmentation/Segment.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "libvorn/Geometry.h"
#include "libvorn/Matrix.h"
#include "libvorn/Vector.h"
#include "segmentation/Message.h"
#include "segmentation/MessageBound.h"
#include "support/Numeric.h"

namespace {

typedef vorn::Point<double> Point;
typedef vorn::Vector<double> Vector;

// Intermediate control points are stated on a grid of this spacing.
constexpr double CONTROL_POINT_GRID = 0.1;

// The same zero-length test that the geometry types apply when they
// normalise a direction or a normal; a NaN length fails it too.
bool hasUsableLength(const Vector& v) { return v.l2Norm() > vorn::VECTOR_ZERO_LENGTH; }

bool definesLine(const Point& a, const Point& b) {
  return hasUsableLength((b - a).positionVector());
}

bool definesPlane(const Point& a, const Point& b, const Point& c) {
  return hasUsableLength(Vector::crossProduct((b - a).positionVector(), (c - a).positionVector()));
}

bool allFinite(const Coordinates& deviations) {
  for (const auto& deviation : deviations) {
    for (double value : deviation) {
      if (!std::isfinite(value)) return false;
    }
  }
  return true;
}

// Towards zero, so that 1.27 and -1.27 become 1.2 and -1.2.
double truncateToGrid(double value) {
  return std::trunc(value / CONTROL_POINT_GRID) * CONTROL_POINT_GRID;
}

bool allFinite(const Point* points, int count) {
  for (int k = 0; k < count; k++) {
    const Point& p = points[k];
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return false;
  }
  return true;
}

bool allFinite(const std::vector<double>& values, int count) {
  for (int k = 0; k < count; k++) {
    if (!std::isfinite(values[k])) return false;
  }
  return true;
}

// The null-model costs of one point to the accuracy of the trace and to the
// grid of the control points depend on the volume alone; every stretch of a
// trace shares it, so each thread keeps the last one worked out.
struct VolumeCosts {
  double volume = std::numeric_limits<double>::quiet_NaN();
  double point = 0;
  double controlPoint = 0;
};

const VolumeCosts& costsFor(double volume) {
  thread_local VolumeCosts costs;
  if (!(costs.volume == volume)) {
    costs.volume = volume;
    costs.point = Message::encodeUsingNullModel(volume, Message::ACCURACY);
    costs.controlPoint = Message::encodeUsingNullModel(volume, CONTROL_POINT_GRID);
  }
  return costs;
}

// The three components of the deviations of the fit under way, kept by
// each thread from fit to fit so that measuring them allocates nothing.
struct DeviationColumns {
  std::vector<double> offPlane;
  std::vector<double> offCurve;
  std::vector<double> along;

  void reserve(int count) {
    if (static_cast<int>(offPlane.size()) >= count) return;
    offPlane.resize(count);
    offCurve.resize(count);
    along.resize(count);
  }
};

DeviationColumns& deviationColumns() {
  thread_local DeviationColumns columns;
  return columns;
}

// The binomial factor of bernstein(n, i, t), by its own products (exact
// small whole numbers for n up to 3).
constexpr double bernsteinFactor(int n, int i) {
  double factor = 1;
  if (i != 0 && i != n) {
    for (int k = 0; k < i; k++) factor *= static_cast<double>(n - k) / (k + 1);
  }
  return factor;
}

// The row at or below k whose entry in column k is largest in magnitude,
// the first of equals: the partial pivot of both eliminations below.
int pivotRow(int n, const double (&w)[2][2], int k) {
  int p = k;
  double largest = std::fabs(w[k][k]);
  for (int r = k + 1; r < n; r++) {
    if (std::fabs(w[r][k]) > largest) {
      p = r;
      largest = std::fabs(w[r][k]);
    }
  }
  return p;
}

// Gaussian elimination with partial pivoting, as vorn::Matrix::determinant
// works it, on an n x n matrix (n <= 2) held on the stack: the same
// operations in the same order, so the same bits.
double smallDeterminant(int n, const double (&a)[2][2]) {
  double w[2][2] = {{a[0][0], a[0][1]}, {a[1][0], a[1][1]}};
  double det = 1;
  for (int i = 0; i < n; i++) {
    int p = pivotRow(n, w, i);
    double x = w[p][i];
    if (std::fabs(x) <= vorn::MATRIX_PIVOT_THRESHOLD) return 0;
    if (p != i) {
      for (int c = 0; c < n; c++) std::swap(w[i][c], w[p][c]);
      det = -det;
    }
    det = det * x;
    for (int r = i + 1; r < n; r++) {
      double f = w[r][i] / x;
      for (int c = 0; c < n; c++) w[r][c] -= w[i][c] * f;
    }
  }
  return det;
}

// Gauss-Jordan elimination with partial pivoting, as vorn::Matrix::inverse
// works it, on an n x n matrix (n <= 2); false where it finds the matrix
// singular.
bool smallInverse(int n, const double (&a)[2][2], double (&result)[2][2]) {
  double w[2][2] = {{a[0][0], a[0][1]}, {a[1][0], a[1][1]}};
  for (int i = 0; i < n; i++) {
    for (int c = 0; c < n; c++) result[i][c] = i == c ? 1 : 0;
  }
  for (int k = 0; k < n; k++) {
    int p = pivotRow(n, w, k);
    double d = w[p][k];
    if (std::fabs(d) <= vorn::MATRIX_PIVOT_THRESHOLD) return false;
    if (p != k) {
      for (int c = 0; c < n; c++) {
        std::swap(w[k][c], w[p][c]);
        std::swap(result[k][c], result[p][c]);
      }
    }
    for (int c = 0; c < n; c++) {
      w[k][c] = w[k][c] / d;
      result[k][c] = result[k][c] / d;
    }
    for (int i = 0; i < n; i++) {
      if (i == k) continue;
      double f = w[i][k];
      for (int c = 0; c < n; c++) {
        w[i][c] -= w[k][c] * f;
        result[i][c] -= result[k][c] * f;
      }
    }
  }
  return true;
}

}  // namespace

Segment::Segment(Coordinates coordinates, [[maybe_unused]] const FitOptions& parameters,
                 double volume)
    : volume(volume),
      numberOfIntermediatePoints(static_cast<int>(coordinates.size()) - 2),
      numberOfPoints(static_cast<int>(coordinates.size())),
      owned(std::make_shared<const Coordinates>(std::move(coordinates))),
      points(owned->data()),
      linearFit(0),
      bezierCurveFit{0, 0, 0} {
  if (numberOfPoints > 0) {
    start = pointAt(0);
    end = pointAt(numberOfPoints - 1);
  }
}

Segment::Segment(const std::array<double, 3>* first, int count, const double* stepLengths,
                 double volume)
    : volume(volume),
      numberOfIntermediatePoints(count - 2),
      numberOfPoints(count),
      points(first),
      stepLengths(stepLengths),
      linearFit(0),
      bezierCurveFit{0, 0, 0} {
  if (numberOfPoints > 0) {
    start = pointAt(0);
    end = pointAt(numberOfPoints - 1);
  }
}

// The distance from point m - 1 to point m.
double Segment::stepLength(int m) const {
  if (stepLengths != nullptr) return stepLengths[m];
  return vorn::geometry::distance(pointAt(m - 1), pointAt(m));
}

double Segment::length() const {
  double total = 0;
  for (int m = 1; m < numberOfPoints; m++) total += stepLength(m);
  return total;
}

// The cost of one point stated anywhere in the bounding box.
double Segment::pointCost() const { return costsFor(volume).point; }

// ---------------------------------------------------------------- linear

bool Segment::fitLinear() {
  Coordinates deviations;
  linearFit = 0;
  if (numberOfIntermediatePoints > 2) {
    Point second = pointAt(1);
    if (!definesLine(start, end) || !definesPlane(start, second, end)) return false;
    try {
      vorn::Line<double> line(start, end);
      vorn::Plane<double> plane(start, second, end);
      deviations = computeDeviations(line, plane);
    } catch (const std::length_error&) {
      return false;
    }
    if (!allFinite(deviations)) return false;
  }
  double bits = messageLength(deviations);
  if (!std::isfinite(bits)) return false;
  linearFit = bits;
  return true;
}

// Point 1 lies in the plane by construction and the last point is the
// line's end, so only the points 2 .. n - 2 carry information. The first
// step along the line is measured from the start point.
Coordinates Segment::computeDeviations(const vorn::Line<double>& line,
                                       const vorn::Plane<double>& plane) const {
  Coordinates deviations;
  if (numberOfIntermediatePoints < 2) return deviations;
  deviations.reserve(numberOfIntermediatePoints - 1);
  Vector normal = plane.normal();
  Point lineStart = line.startPoint();
  Point span = line.endPoint() - lineStart;
  double spanSquared = span * span;
  Point previousFoot = lineStart;
  for (int j = 2; j <= numberOfIntermediatePoints; j++) {
    Point p = pointAt(j);
    double offPlane = vorn::geometry::signedDistance(plane, p);
    Point inPlane = vorn::geometry::project(p, plane);
    double offLine = vorn::geometry::signedDistance(line, normal, inPlane);
    double t = (span * (inPlane - lineStart)) / spanSquared;
    Point foot = lineStart + span * t;
    double along = vorn::geometry::signedDistance(line, previousFoot, foot);
    deviations.push_back({offPlane, offLine, along});
    previousFoot = foot;
  }
  return deviations;
}

double Segment::messageLength(const Coordinates& deviations) const {
  double n0 = pointCost();
  int k = numberOfIntermediatePoints;
  double total = n0 + Message::encodeUsingLogStarModel(k + 1);
  if (k > 2) {
    total = total + n0 + Message(deviations).encodeUsingNormalModel();
  } else {
    total = total + k * n0;
  }
  return total;
}

// ---------------------------------------------------------------- Bezier

// The points never change after construction, so the parameters are worked
// out once: every fit asks for them again, and gets the same numbers.
void Segment::estimateFreeParameters() {
  if (freeParametersEstimated) return;
  freeParametersEstimated = true;
  freeParameters.assign(numberOfPoints, 0.0);
  if (numberOfPoints == 2) {
    freeParameters[1] = 1;
    return;
  }
  if (numberOfPoints < 2) return;
  double total = 0;
  if (stepLengths != nullptr) {
    for (int m = 1; m < numberOfPoints; m++) {
      total += stepLengths[m];
      freeParameters[m] = total;
    }
  } else {
    for (int m = 1; m < numberOfPoints; m++) {
      total += stepLength(m);
      freeParameters[m] = total;
    }
  }
  // Without a positive length (all points equal, or a non-finite coordinate)
  // every inner parameter is 0: no division by zero, and the least-squares
  // matrix built from them is singular, so the fit falls back to a line.
  if (total > 0) {
    for (int m = 1; m < numberOfPoints - 1; m++) freeParameters[m] = freeParameters[m] / total;
  } else {
    for (int m = 1; m < numberOfPoints - 1; m++) freeParameters[m] = 0;
  }
  freeParameters[numberOfPoints - 1] = 1;
}

OptimalFit Segment::fitBezierCurve(int intermediateControlPoints) {
  return fitBezierCurve(intermediateControlPoints, std::numeric_limits<double>::infinity());
}

OptimalFit Segment::fitBezierCurve(int intermediateControlPoints, double abandonAt) {
  estimateFreeParameters();
  Point controlPoints[4];
  int size = 0;
  controlPoints[size++] = start;
  if (numberOfPoints > 2 && intermediateControlPoints > 0) {
    if (!placeIntermediateControlPoints(intermediateControlPoints, controlPoints + 1)) {
      return fitBezierCurve(0, abandonAt);
    }
    size += intermediateControlPoints;
  }
  controlPoints[size++] = end;

  BezierCurve<double> curve(controlPoints, size);
  int degree = curve.getDegree();
  double bits;
  if (needsDeviations(degree)) {
    if (!referencePlaneIsDefined(curve)) return OptimalFit();
    DeviationColumns& columns = deviationColumns();
    int count = 0;
    try {
      if (!collectDeviations(curve, false, abandonAt, columns, count)) return OptimalFit();
    } catch (const std::length_error&) {
      return OptimalFit();
    }
    if (!allFinite(columns.offPlane, count) || !allFinite(columns.offCurve, count) ||
        !allFinite(columns.along, count)) {
      return OptimalFit();
    }
    bits = messageLength(degree, columns.offPlane.data(), columns.offCurve.data(),
                         columns.along.data(), count);
  } else {
    bits = messageLength(degree, nullptr, nullptr, nullptr, 0);
  }
  if (!std::isfinite(bits) || !allFinite(controlPoints, size)) return OptimalFit();
  return OptimalFit(std::vector<Point>(controlPoints, controlPoints + size), bits);
}

// Least squares over the intermediate points with the curve parameters
// fixed: solves A X = R for the `count` inner control points and stores
// them, truncated to the grid, from `controlPoints` on. Returns false when A
// is (nearly) singular.
bool Segment::placeIntermediateControlPoints(int count, Point* controlPoints) const {
  if (count == 1) return placeControlPoints<1>(controlPoints);
  if (count == 2) return placeControlPoints<2>(controlPoints);
  return false;
}

// Every sum is taken over the points in order, as the matrix form takes it,
// and A is inverted by the steps of vorn::Matrix; the sums are gathered in
// one pass over the points, on the stack. The count is fixed at compile
// time so that the small loops unroll; the operations and their order are
// those of the general form.
template <int Count>
bool Segment::placeControlPoints(Point* controlPoints) const {
  constexpr int degree = Count + 1;
  constexpr double binomial[4] = {bernsteinFactor(degree, 0), bernsteinFactor(degree, 1),
                                  bernsteinFactor(degree, 2), bernsteinFactor(degree, 3)};
  double a[2][2] = {{0, 0}, {0, 0}};
  // Worked coordinate by coordinate on plain numbers (no temporaries per
  // point); each coordinate sees the same operations as the point form
  // sum += (P_m - Q_0 B_0 - Q_d B_d) B_i.
  double r[2][3] = {{0, 0, 0}, {0, 0, 0}};
  const std::array<double, 3>& first = points[0];
  const std::array<double, 3>& last = points[numberOfPoints - 1];
  for (int m = 1; m <= numberOfIntermediatePoints; m++) {
    // bernstein(degree, i, t) for every i: its binomial factor, its powers
    // of t and of 1 - t by the same repeated products.
    const double t = freeParameters[m];
    double rising[degree + 1] = {1};
    double falling[degree + 1] = {1};
    for (int k = 1; k <= degree; k++) {
      rising[k] = rising[k - 1] * t;
      falling[k] = falling[k - 1] * (1 - t);
    }
    double basis[degree + 1];
    for (int i = 0; i <= degree; i++) basis[i] = binomial[i] * rising[i] * falling[degree - i];
    for (int j = 1; j <= Count; j++) {
      for (int i = 1; i <= Count; i++) a[j - 1][i - 1] += basis[j] * basis[i];
    }
    const std::array<double, 3>& point = points[m];
    for (int axis = 0; axis < 3; axis++) {
      double residual = point[axis] - first[axis] * basis[0] - last[axis] * basis[degree];
      for (int i = 1; i <= Count; i++) r[i - 1][axis] += residual * basis[i];
    }
  }
  if (std::fabs(smallDeterminant(Count, a)) < ZERO_THRESHOLD) return false;

  double inverse[2][2];
  if (!smallInverse(Count, a, inverse)) return false;
  for (int i = 0; i < Count; i++) {
    double x[3];
    for (int axis = 0; axis < 3; axis++) {
      double sum = 0;
      for (int k = 0; k < Count; k++) sum += inverse[i][k] * r[k][axis];
      x[axis] = sum;
    }
    controlPoints[i] = Point(truncateToGrid(x[0]), truncateToGrid(x[1]), truncateToGrid(x[2]));
  }
  return true;
}

// A straight curve needs deviations from five points on (points 2 .. n - 2
// against the line, as in the linear model); a bent one from four (points
// 1 .. n - 2, since point 1 no longer defines the plane).
bool Segment::needsDeviations(int degree) const {
  if (degree == 1) return numberOfIntermediatePoints > 2;
  return numberOfIntermediatePoints > 1;
}

bool Segment::referencePlaneIsDefined(const BezierCurve<double>& curve) const {
  int degree = curve.getDegree();
  if (degree == 1) return definesPlane(start, pointAt(1), end);
  return definesPlane(curve.getControlPoint(0), curve.getControlPoint(1),
                      curve.getControlPoint(degree));
}

vorn::Plane<double> Segment::constructPlane(const BezierCurve<double>& curve) const {
  int degree = curve.getDegree();
  if (degree == 1) {
    if (numberOfIntermediatePoints < 1) return vorn::Plane<double>();
    return vorn::Plane<double>(curve.getControlPoint(0), pointAt(1), curve.getControlPoint(degree));
  }
  return vorn::Plane<double>(curve.getControlPoint(0), curve.getControlPoint(1),
                             curve.getControlPoint(degree));
}

Coordinates Segment::getDeviations(const BezierCurve<double>& curve) const {
  DeviationColumns columns;
  int count = 0;
  collectDeviations(curve, true, std::numeric_limits<double>::infinity(), columns, count);
  Coordinates deviations(std::max(count, 0));
  for (int k = 0; k < count; k++) {
    deviations[k] = {columns.offPlane[k], columns.offCurve[k], columns.along[k]};
  }
  return deviations;
}

// Each examined point is projected into the reference plane and matched to
// the curve point nearest to the previous match, which keeps consecutive
// points on the same branch of the curve. The first step along the curve is
// measured from its start (parameter 0). The distances off the plane need
// no curve, so all of them are taken first: the bound then knows that whole
// component before the first nearest-point search. The plane's normal and
// origin are read once; the distance off the plane is also the length that
// projects the point into the plane. Returns false when the message is
// found to reach `abandonAt` bits; the columns then hold `count` values of
// which only some are measured. Without sides the distances off the curve
// are their magnitudes: the normal model of that component scatters about
// zero, so a fit's length is the same either way.
template <class Columns>
bool Segment::collectDeviations(const BezierCurve<double>& curve, bool withSides, double abandonAt,
                                Columns& columns, int& count) const {
  int degree = curve.getDegree();
  int first = degree == 1 ? 2 : 1;
  count = numberOfIntermediatePoints - first + 1;
  // constructPlane's plane on plain numbers: the unit normal of
  // (B - A) x (C - A), normalised as vorn::Vector does it.
  if (degree == 1 && numberOfIntermediatePoints < 1) return true;
  const Point origin = curve.getControlPoint(0);
  const Point b = degree == 1 ? pointAt(1) : curve.getControlPoint(1);
  const Point c = curve.getControlPoint(degree);
  const Point ab = b - origin;
  const Point ac = c - origin;
  double unit[3] = {ab.y() * ac.z() - ab.z() * ac.y(), ab.z() * ac.x() - ab.x() * ac.z(),
                    ab.x() * ac.y() - ab.y() * ac.x()};
  double squares = 0;
  for (double element : unit) squares += element * element;
  double length = std::sqrt(squares);
  if (std::fabs(length) <= vorn::VECTOR_ZERO_LENGTH) {
    throw std::length_error("Normalizing a vector of zero length!");
  }
  for (double& element : unit) element /= length;
  const Vector normal = {unit[0], unit[1], unit[2]};
  MessageBound bound(count, bitsBesideDeviations(degree), abandonAt);
  columns.reserve(count);
  double* offPlane = columns.offPlane.data();
  double* offCurve = columns.offCurve.data();
  double* along = columns.along.data();
  // vorn::geometry::signedDistance and project with the normal taken out.
  const double n0 = normal[0];
  const double n1 = normal[1];
  const double n2 = normal[2];
  double offPlaneSquares = 0;
  for (int k = 0; k < count; k++) {
    const std::array<double, 3>& p = points[first + k];
    double sum = 0;
    sum += (p[0] - origin.x()) * n0;
    sum += (p[1] - origin.y()) * n1;
    sum += (p[2] - origin.z()) * n2;
    offPlane[k] = sum;
    offPlaneSquares += sum * sum;
  }
  bound.setOffPlane(offPlaneSquares);
  if (bound.reached()) return false;

  double previous = 0;
  Point previousOnCurve = curve.getPoint(0.0);
  for (int k = 0; k < count; k++) {
    const std::array<double, 3>& p = points[first + k];
    const double d = offPlane[k];
    Point inPlane(p[0] - n0 * d, p[1] - n1 * d, p[2] - n2 * d);
    // The curve points at the previous and the new parameter are computed
    // once each and handed on.
    Point onCurve;
    double t = curve.nearestStationaryParameter(inPlane, previousOnCurve, onCurve);
    // The fits square the distance off the curve; only the deviations
    // reported need its side.
    double distanceOff = withSides ? curve.signedDistance(inPlane, t, onCurve, normal)
                                   : curve.unsignedDistance(inPlane, t, onCurve, normal);
    Point step = onCurve - previousOnCurve;
    double stepLength = std::sqrt(step * step);
    if (previous > t) stepLength = -stepLength;
    offCurve[k] = distanceOff;
    along[k] = stepLength;
    bound.add(distanceOff, stepLength);
    if (bound.reached()) return false;
    previous = t;
    previousOnCurve = onCurve;
  }
  return true;
}

Coordinates Segment::computeDeviations(const BezierCurve<double>& curve) const {
  if (!needsDeviations(curve.getDegree())) return Coordinates();
  return getDeviations(curve);
}

// Curve: the start point, then either nothing more than "straight" (log*(1))
// or the degree and the intermediate control points on the 0.1 grid. Data:
// the number of points, then the deviations, or every point outright when
// there are too few to estimate a spread from.
double Segment::messageLength(const BezierCurve<double>& curve,
                              const Coordinates& deviations) const {
  Message message(deviations);
  return messageLength(curve.getDegree(), message.getComponent(0).data(),
                       message.getComponent(1).data(), message.getComponent(2).data(),
                       static_cast<int>(deviations.size()));
}

double Segment::messageLength(int degree, const double* offPlane, const double* offCurve,
                              const double* along, int count) const {
  int k = numberOfIntermediatePoints;
  double n0 = pointCost();
  double dataBits = Message::encodeUsingLogStarModel(k + 1);
  if (degree == 1) {
    if (k <= 2) {
      dataBits += k * n0;
    } else {
      dataBits += n0 + Message::encodeUsingNormalModel(offPlane, offCurve, along, count);
    }
  } else {
    if (k <= 1) {
      dataBits += k * n0;
    } else {
      dataBits += Message::encodeUsingNormalModel(offPlane, offCurve, along, count);
    }
  }
  return curveBits(degree) + dataBits;
}

double Segment::curveBits(int degree) const {
  double bits = pointCost();
  if (degree == 1 || numberOfIntermediatePoints <= 1) {
    bits += Message::encodeUsingLogStarModel(1);
  } else {
    double n1 = costsFor(volume).controlPoint;
    bits += Message::encodeUsingLogStarModel(degree) + (degree - 1) * n1;
  }
  return bits;
}

// The message without the normal-model length of the deviations, for a
// stretch that has deviations to measure. It depends on the degree, the
// number of points and the volume alone, and every stretch of a trace with
// as many points asks for it again at each fit: each thread keeps those of
// the stretches of up to KEPT_COUNTS intermediate points of the last volume.
double Segment::bitsBesideDeviations(int degree) const {
  constexpr int KEPT_COUNTS = 64;
  struct Kept {
    double volume = std::numeric_limits<double>::quiet_NaN();
    std::array<std::array<double, KEPT_COUNTS>, 4> bits;
    std::array<std::array<bool, KEPT_COUNTS>, 4> known;
  };
  thread_local Kept kept;
  const int k = numberOfIntermediatePoints;
  const bool keepable = degree >= 1 && degree <= 3 && k >= 0 && k < KEPT_COUNTS;
  if (keepable) {
    if (!(kept.volume == volume)) {
      kept.volume = volume;
      for (auto& row : kept.known) row.fill(false);
    }
    if (kept.known[degree][k]) return kept.bits[degree][k];
  }
  double bits = curveBits(degree) + Message::encodeUsingLogStarModel(k + 1);
  if (degree == 1) bits += pointCost();
  if (keepable) {
    kept.bits[degree][k] = bits;
    kept.known[degree][k] = true;
  }
  return bits;
}

double Segment::getOptimalFit() const {
  double best = bezierCurveFit[0];
  for (int slot = 1; slot < 3; slot++) {
    if (bezierCurveFit[slot] < best) best = bezierCurveFit[slot];
  }
  return best;
}

void Segment::printInfo() const {
  std::cout << "Printing the details of the segment ..." << std::endl;
  std::cout << "# of intermediate points: " << numberOfIntermediatePoints << std::endl;
  std::cout << "# of points: " << numberOfPoints << std::endl;
  for (int i = 0; i < numberOfPoints; i++) {
    std::cout << "coordinate[" << i << "]: " << points[i][0] << " " << points[i][1] << " "
              << points[i][2] << std::endl;
  }
  std::cout << "Linear fit: " << linearFit << std::endl;
  std::cout << "Bezier curve fit:- " << std::endl;
  for (int count = 0; count < 3; count++) {
    std::cout << "# of intermediate control points: " << count << std::endl;
    if (count == 1) {
      std::cout << "\tIntermediate control point: " << intermediateControlPoints[0] << std::endl;
    } else if (count == 2) {
      std::cout << "\tIntermediate control points: " << intermediateControlPoints[1] << "; "
                << intermediateControlPoints[2] << std::endl;
    }
    std::cout << "\t\tMessage length = " << bezierCurveFit[count] << std::endl;
  }
  std::cout << "Optimal Fit: " << getOptimalFit() << std::endl;
}
