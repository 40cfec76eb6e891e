#ifndef TRACEFIT_LIBVORN_PLANE_H
#define TRACEFIT_LIBVORN_PLANE_H

// A plane through three points A, B, C, with the unit normal
// (B - A) x (C - A): counter-clockwise points seen from a viewer give a
// normal pointing towards the viewer.

#include <cmath>
#include <limits>

#include "libvorn/Point.h"
#include "libvorn/Vector.h"

namespace vorn {

template <typename T>
class Plane {
 public:
  // The side of the plane a point lies on.
  enum Face { Front = 1, Back = -1, On = 0 };

  // All three points at the origin and no normal.
  Plane() {}

  // Collinear or coincident points throw length_error (no normal).
  Plane(const Point<T>& a, const Point<T>& b, const Point<T>& c) : A(a), B(b), C(c) {
    constructNormal();
  }

  // Through a, a + v1 and a + v2.
  Plane(const Point<T>& a, const Vector<T>& v1, const Vector<T>& v2)
      : A(a), B(offset(a, v1)), C(offset(a, v2)) {
    constructNormal();
  }

  // Through a, b and a + v.
  Plane(const Point<T>& a, const Point<T>& b, const Vector<T>& v) : A(a), B(b), C(offset(a, v)) {
    constructNormal();
  }

  Vector<T> normal() const { return unitNormal; }
  Point<T> origin() const { return A; }

  // The sign of the distance from the plane, with a dead band of the
  // element type's machine epsilon. A NaN distance counts as Front.
  Face orientation(const Point<T>& p) const {
    T d = (p - A).positionVector() * unitNormal;
    if (std::fabs(d) < std::numeric_limits<T>::epsilon()) return On;
    if (d < 0) return Back;
    return Front;
  }

  // Exact membership, no tolerance. B and C are not checked against the
  // plane equation: rounding can put them off it by a hair even though they
  // define the plane, and a plane must stay usable after that.
  bool within(const Point<T>& p) const {
    return unitNormal * p.positionVector() == unitNormal * A.positionVector();
  }

 private:
  static Point<T> offset(const Point<T>& a, const Vector<T>& v) {
    return Point<T>(a.positionVector() + v);
  }

  void constructNormal() {
    unitNormal = Vector<T>::crossProduct((B - A).positionVector(), (C - A).positionVector());
    unitNormal.normalize();
  }

  Point<T> A;
  Point<T> B;
  Point<T> C;
  Vector<T> unitNormal;
};

}  // namespace vorn

#endif
