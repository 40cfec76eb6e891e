#ifndef TRACEFIT_LIBVORN_LINE_H
#define TRACEFIT_LIBVORN_LINE_H

// The segment between two points, with the unit vector from start to end.

#include <vector>

#include "libvorn/Point.h"
#include "libvorn/Vector.h"

namespace vorn {

template <typename T>
class Line {
 public:
  typedef typename std::vector<Point<T>>::iterator iterator;
  typedef typename std::vector<Point<T>>::const_iterator const_iterator;

  // Both ends at the origin and no direction.
  Line() : end_points(2) {}

  // Throws length_error when the ends coincide (no direction).
  Line(const Point<T>& start, const Point<T>& end) : end_points{start, end} {
    computeDirectionVector();
  }

  // Ends from the first three elements of each vector.
  Line(const Vector<T>& start, const Vector<T>& end) : Line(Point<T>(start), Point<T>(end)) {}

  // From start, length units along direction.
  Line(const Point<T>& start, const Vector<T>& direction, T length)
      : dcs(direction.normalize_copy()) {
    end_points.push_back(start);
    end_points.push_back(Point<T>(start.positionVector() + dcs * length));
  }

  Point<T> startPoint() const { return end_points[0]; }
  Point<T> endPoint() const { return end_points[1]; }
  // Replacing an end keeps the old direction.
  void startPoint(const Point<T>& p) { end_points[0] = p; }
  void endPoint(const Point<T>& p) { end_points[1] = p; }

  Vector<T> directionVector() const { return dcs; }
  // A line has the same tangent everywhere.
  Vector<T> tangentVector(double) const { return dcs; }

  // t = 0 is the start, t = 1 the end; other values extrapolate.
  Point<T> getPoint(double t) const { return end_points[0] * (1 - t) + end_points[1] * t; }

  iterator begin() { return end_points.begin(); }
  iterator end() { return end_points.end(); }
  const_iterator begin() const { return end_points.begin(); }
  const_iterator end() const { return end_points.end(); }

 private:
  void computeDirectionVector() {
    dcs = (end_points[1] - end_points[0]).positionVector();
    dcs.normalize();
  }

  std::vector<Point<T>> end_points;
  Vector<T> dcs;
};

}  // namespace vorn

#endif
