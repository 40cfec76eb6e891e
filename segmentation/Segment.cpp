#include "segmentation/Segment.h"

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

bool allFinite(const std::vector<Point>& points) {
  for (const Point& p : points) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return false;
  }
  return true;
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

}  // namespace

Segment::Segment(Coordinates coordinates, const FitOptions& parameters, double volume)
    : volume(volume),
      parameters(parameters),
      numberOfIntermediatePoints(static_cast<int>(coordinates.size()) - 2),
      numberOfPoints(static_cast<int>(coordinates.size())),
      coordinates(std::move(coordinates)),
      linearFit(0),
      bezierCurveFit{0, 0, 0} {
  if (numberOfPoints > 0) {
    start = pointAt(0);
    end = pointAt(numberOfPoints - 1);
  }
}

double Segment::length() const {
  double total = 0;
  for (int m = 1; m < numberOfPoints; m++) {
    total += vorn::geometry::distance(pointAt(m - 1), pointAt(m));
  }
  return total;
}

// The cost of one point stated anywhere in the bounding box.
double Segment::pointCost() const {
  return Message::encodeUsingNullModel(volume, Message::ACCURACY);
}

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
  for (int m = 1; m < numberOfPoints; m++) {
    total += vorn::geometry::distance(pointAt(m - 1), pointAt(m));
    freeParameters[m] = total;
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
  std::vector<Point> controlPoints;
  controlPoints.reserve(intermediateControlPoints + 2);
  controlPoints.push_back(start);
  if (numberOfPoints > 2 && intermediateControlPoints > 0) {
    if (!placeIntermediateControlPoints(intermediateControlPoints, controlPoints)) {
      return fitBezierCurve(0, abandonAt);
    }
  }
  controlPoints.push_back(end);

  BezierCurve<double> curve(controlPoints);
  Coordinates deviations;
  if (!measureDeviations(curve, abandonAt, deviations)) return OptimalFit();
  double bits = messageLength(curve, deviations);
  if (!std::isfinite(bits) || !allFinite(controlPoints)) return OptimalFit();
  return OptimalFit(std::move(controlPoints), bits);
}

// Least squares over the intermediate points with the curve parameters
// fixed: solves A X = R for the `count` inner control points and appends
// them, truncated to the grid. Returns false when A is (nearly) singular.
bool Segment::placeIntermediateControlPoints(int count, std::vector<Point>& controlPoints) const {
  int degree = count + 1;
  // Bernstein values of every intermediate point, computed once.
  std::vector<std::array<double, 4>> basis(numberOfPoints);
  for (int m = 1; m <= numberOfIntermediatePoints; m++) {
    for (int i = 0; i <= degree; i++) basis[m][i] = bernstein(degree, i, freeParameters[m]);
  }

  vorn::Matrix<double> a(count, count);
  for (int j = 1; j <= count; j++) {
    for (int i = 1; i <= count; i++) {
      double sum = 0;
      for (int m = 1; m <= numberOfIntermediatePoints; m++) sum += basis[m][j] * basis[m][i];
      a[j - 1][i - 1] = sum;
    }
  }
  if (std::fabs(a.determinant()) < ZERO_THRESHOLD) return false;

  // Worked coordinate by coordinate on plain numbers (no temporaries per
  // point); each coordinate sees the same operations as the point form
  // sum += (P_m - Q_0 B_0 - Q_d B_d) B_i.
  const std::array<double, 3>& first = coordinates.front();
  const std::array<double, 3>& last = coordinates.back();
  vorn::Matrix<double> r(count, 3);
  for (int i = 1; i <= count; i++) {
    for (int axis = 0; axis < 3; axis++) {
      double sum = 0;
      for (int m = 1; m <= numberOfIntermediatePoints; m++) {
        double residual =
            coordinates[m][axis] - first[axis] * basis[m][0] - last[axis] * basis[m][degree];
        sum += residual * basis[m][i];
      }
      r[i - 1][axis] = sum;
    }
  }

  vorn::Matrix<double> x;
  try {
    x = a.inverse() * r;
  } catch (const std::domain_error&) {
    return false;
  }
  for (int i = 0; i < count; i++) {
    controlPoints.push_back(
        Point(truncateToGrid(x[i][0]), truncateToGrid(x[i][1]), truncateToGrid(x[i][2])));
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

// The deviations of the stretch from the curve, or false when they cannot
// be measured because the reference geometry is degenerate, or when the
// message is found to reach `abandonAt` bits before they are all measured.
// The plane is tested up front, as degenerate stretches are common in
// straight or flat traces; a curve whose tangent vanishes or runs along the
// plane's normal at some point is rare enough to be caught when the
// geometry refuses it.
bool Segment::measureDeviations(const BezierCurve<double>& curve, double abandonAt,
                                Coordinates& deviations) const {
  deviations.clear();
  int degree = curve.getDegree();
  if (!needsDeviations(degree)) return true;
  if (!referencePlaneIsDefined(curve)) return false;
  try {
    if (!collectDeviations(curve, abandonAt, deviations)) return false;
  } catch (const std::length_error&) {
    return false;
  }
  return allFinite(deviations);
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
  Coordinates deviations;
  collectDeviations(curve, std::numeric_limits<double>::infinity(), deviations);
  return deviations;
}

// Each examined point is projected into the reference plane and matched to
// the curve point nearest to the previous match, which keeps consecutive
// points on the same branch of the curve. The first step along the curve is
// measured from its start (parameter 0). The distances off the plane need
// no curve, so all of them are taken first: the bound then knows that whole
// component before the first nearest-point search. Returns false when the
// message is found to reach `abandonAt` bits; the deviations are then
// incomplete.
bool Segment::collectDeviations(const BezierCurve<double>& curve, double abandonAt,
                                Coordinates& deviations) const {
  vorn::Plane<double> plane = constructPlane(curve);
  Vector normal = plane.normal();
  int degree = curve.getDegree();
  int first = degree == 1 ? 2 : 1;
  MessageBound bound(numberOfIntermediatePoints - first + 1, bitsBesideDeviations(degree),
                     abandonAt);
  deviations.clear();
  deviations.reserve(numberOfIntermediatePoints);
  double offPlaneSquares = 0;
  for (int j = first; j <= numberOfIntermediatePoints; j++) {
    double offPlane = vorn::geometry::signedDistance(plane, pointAt(j));
    deviations.push_back({offPlane, 0, 0});
    offPlaneSquares += offPlane * offPlane;
  }
  bound.setOffPlane(offPlaneSquares);
  if (bound.reached()) return false;

  double previous = 0;
  Point previousOnCurve = curve.getPoint(0.0);
  for (int j = first; j <= numberOfIntermediatePoints; j++) {
    Point inPlane = vorn::geometry::project(pointAt(j), plane);
    // The curve points at the previous and the new parameter are computed
    // once each and handed on.
    Point onCurve;
    double t = curve.nearestStationaryParameter(inPlane, previousOnCurve, onCurve);
    double offCurve = curve.signedDistance(inPlane, t, onCurve, normal);
    Point step = onCurve - previousOnCurve;
    double along = std::sqrt(step * step);
    if (previous > t) along = -along;
    std::array<double, 3>& deviation = deviations[j - first];
    deviation[1] = offCurve;
    deviation[2] = along;
    bound.add(offCurve, along);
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
  int degree = curve.getDegree();
  int k = numberOfIntermediatePoints;
  double n0 = pointCost();
  double dataBits = Message::encodeUsingLogStarModel(k + 1);
  if (degree == 1) {
    if (k <= 2) {
      dataBits += k * n0;
    } else {
      dataBits += n0 + Message(deviations).encodeUsingNormalModel();
    }
  } else {
    if (k <= 1) {
      dataBits += k * n0;
    } else {
      dataBits += Message(deviations).encodeUsingNormalModel();
    }
  }
  return curveBits(degree) + dataBits;
}

double Segment::curveBits(int degree) const {
  double bits = pointCost();
  if (degree == 1 || numberOfIntermediatePoints <= 1) {
    bits += Message::encodeUsingLogStarModel(1);
  } else {
    double n1 = Message::encodeUsingNullModel(volume, CONTROL_POINT_GRID);
    bits += Message::encodeUsingLogStarModel(degree) + (degree - 1) * n1;
  }
  return bits;
}

// The message without the normal-model length of the deviations, for a
// stretch that has deviations to measure.
double Segment::bitsBesideDeviations(int degree) const {
  double bits =
      curveBits(degree) + Message::encodeUsingLogStarModel(numberOfIntermediatePoints + 1);
  if (degree == 1) bits += pointCost();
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
    std::cout << "coordinate[" << i << "]: " << coordinates[i][0] << " " << coordinates[i][1] << " "
              << coordinates[i][2] << std::endl;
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
