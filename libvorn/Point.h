#ifndef TRACEFIT_LIBVORN_POINT_H
#define TRACEFIT_LIBVORN_POINT_H

// A position in three-dimensional space. A plain value; its arithmetic is
// coordinate-wise. The coordinates live inside the object: points are made
// and dropped by the million in the curve fits, so they never touch the heap.

#include <array>
#include <cstddef>
#include <ostream>
#include <vector>

#include "libvorn/Vector.h"

namespace vorn {

template <typename T>
class Point {
 public:
  Point() : position{T(0), T(0), T(0)} {}
  Point(T a, T b, T c) : position{a, b, c} {}
  // The first three elements; missing ones read as 0.
  explicit Point(const std::vector<T>& coordinates) : position{T(0), T(0), T(0)} {
    for (size_t i = 0; i < 3 && i < coordinates.size(); i++) position[i] = coordinates[i];
  }
  explicit Point(const std::array<T, 3>& coordinates) : position(coordinates) {}
  // The first three elements; a homogeneous fourth one is ignored.
  explicit Point(const Vector<T>& vector) : position{vector[0], vector[1], vector[2]} {}

  T x() const { return position[0]; }
  T y() const { return position[1]; }
  T z() const { return position[2]; }
  T& x() { return position[0]; }
  T& y() { return position[1]; }
  T& z() { return position[2]; }
  void x(T value) { position[0] = value; }
  void y(T value) { position[1] = value; }
  void z(T value) { position[2] = value; }

  Point& operator+=(const Point& other) {
    for (int i = 0; i < 3; i++) position[i] += other.position[i];
    return *this;
  }

  Point& operator-=(const Point& other) {
    for (int i = 0; i < 3; i++) position[i] -= other.position[i];
    return *this;
  }

  Point operator+(const Point& other) const {
    Point result(*this);
    result += other;
    return result;
  }

  Point operator-(const Point& other) const {
    Point result(*this);
    result -= other;
    return result;
  }

  // Dot product of the position vectors, accumulated from 0 in index order
  // as the vector dot product does.
  T operator*(const Point& other) const {
    T sum = 0;
    for (int i = 0; i < 3; i++) sum += position[i] * other.position[i];
    return sum;
  }

  Point operator*(double scalar) const {
    return Point(position[0] * scalar, position[1] * scalar, position[2] * scalar);
  }

  // Negates this point in place (not a negated copy).
  Point& operator-() {
    for (int i = 0; i < 3; i++) position[i] = -position[i];
    return *this;
  }

  // Exact comparison, no tolerance.
  bool operator==(const Point& other) const {
    return position[0] == other.position[0] && position[1] == other.position[1] &&
           position[2] == other.position[2];
  }
  bool operator!=(const Point& other) const { return !(*this == other); }

  Vector<T> positionVector() const { return Vector<T>{position[0], position[1], position[2]}; }

  // The coordinates x, y, z.
  const std::array<T, 3>& coordinates() const { return position; }

 private:
  std::array<T, 3> position;
};

// "(x, y, z)" in the stream's current number format. A field width set
// before the point pads the opening parenthesis only.
template <typename T>
std::ostream& operator<<(std::ostream& out, const Point<T>& p) {
  return out << "(" << p.x() << ", " << p.y() << ", " << p.z() << ")";
}

}  // namespace vorn

#endif
