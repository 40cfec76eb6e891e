#ifndef TRACEFIT_LIBVORN_GEOMETRY_H
#define TRACEFIT_LIBVORN_GEOMETRY_H

// Free geometric functions on points, lines and planes: moving a point by a
// matrix, rotations, angles, projection, distances and signed distances.

#include <cmath>
#include <stdexcept>

#include "libvorn/Line.h"
#include "libvorn/Matrix.h"
#include "libvorn/Plane.h"
#include "libvorn/Point.h"
#include "libvorn/Vector.h"

namespace vorn {
namespace geometry {

// p moved by a 3 x 3 linear or a 4 x 4 homogeneous matrix. The homogeneous
// coordinate of the product is dropped, not divided by: the system only
// builds rigid motions.
template <typename T>
Point<T> transform(const Point<T>& p, const Matrix<T>& tm) {
  bool square = tm.rows() == tm.columns();
  if (square && tm.rows() == 3) return Point<T>(tm * p.positionVector());
  if (square && tm.rows() == 4) {
    Vector<T> homogeneous = p.positionVector();
    homogeneous.resize(4, T(1));
    return Point<T>(tm * homogeneous);
  }
  throw std::logic_error("Not a 3x3 or 4x4 matrix");
}

// The rotation by angle radians about axis, counter-clockwise seen from the
// tip of the axis (right-hand rule), acting on column vectors.
template <typename T>
Matrix<T> rotationMatrix(const Vector<T>& axis, T angle) {
  Vector<T> u = axis.normalize_copy();
  T c = std::cos(angle);
  T s = std::sin(angle);
  T t = 1 - c;
  Matrix<T> r(3);
  r[0][0] = u[0] * u[0] * t + c;
  r[0][1] = u[0] * u[1] * t - u[2] * s;
  r[0][2] = u[0] * u[2] * t + u[1] * s;
  r[1][0] = u[0] * u[1] * t + u[2] * s;
  r[1][1] = u[1] * u[1] * t + c;
  r[1][2] = u[1] * u[2] * t - u[0] * s;
  r[2][0] = u[0] * u[2] * t - u[1] * s;
  r[2][1] = u[1] * u[2] * t + u[0] * s;
  r[2][2] = u[2] * u[2] * t + c;
  return r;
}

// Angle between the directions of two lines, 0 to pi, taken from their end
// points rather than their stored directions.
template <typename T>
T angle(const Line<T>& l1, const Line<T>& l2) {
  return Vector<T>::angleBetween((l1.endPoint() - l1.startPoint()).positionVector(),
                                 (l2.endPoint() - l2.startPoint()).positionVector());
}

// (p - origin) . n, summed from 0 in index order as the vector dot product
// is; the fits ask for it at every point, so it is worked out on plain
// numbers. n must have three elements.
template <typename T>
T offsetAlong(const Point<T>& p, const Point<T>& origin, const Vector<T>& n) {
  const Point<T> e = p - origin;
  T sum = 0;
  sum += e.x() * n[0];
  sum += e.y() * n[1];
  sum += e.z() * n[2];
  return sum;
}

// Euclidean distance between two points, worked out on plain numbers as
// sqrt(dx^2 + dy^2 + dz^2): the fits ask for it at every point.
template <typename T>
T distance(const Point<T>& a, const Point<T>& b) {
  const T dx = a.x() - b.x();
  const T dy = a.y() - b.y();
  const T dz = a.z() - b.z();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Orthogonal projection of p onto the plane. A plane without a normal
// throws length_error, from the vector arithmetic.
template <typename T>
Point<T> project(const Point<T>& p, const Plane<T>& plane) {
  Vector<T> n = plane.normal();
  if (n.size() != 3) {
    T d = (p - plane.origin()).positionVector() * n;
    return Point<T>(p.positionVector() - n * d);
  }
  T d = offsetAlong(p, plane.origin(), n);
  return Point<T>(p.x() - n[0] * d, p.y() - n[1] * d, p.z() - n[2] * d);
}

// Distance from a to b, negative when b lies behind a along the line.
template <typename T>
T signedDistance(const Line<T>& line, const Point<T>& a, const Point<T>& b) {
  Vector<T> e = (b - a).positionVector();
  T distance = e.l2Norm();
  if (e * line.directionVector() < 0) distance = -distance;
  return distance;
}

// Signed distance of p from the plane that holds the line and runs parallel
// to v, the normal being v x direction. A v parallel to the line throws
// length_error.
template <typename T>
T signedDistance(const Line<T>& line, const Vector<T>& v, const Point<T>& p) {
  Vector<T> n = Vector<T>::crossProduct(v, line.directionVector());
  n.normalize();
  return (p - line.startPoint()).positionVector() * n;
}

// Signed distance of p from the plane, positive on the side the normal
// points to.
template <typename T>
T signedDistance(const Plane<T>& plane, const Point<T>& p) {
  Vector<T> n = plane.normal();
  if (n.size() != 3) return (p - plane.origin()).positionVector() * n;
  return offsetAlong(p, plane.origin(), n);
}

}  // namespace geometry
}  // namespace vorn

#endif
