#ifndef TRACEFIT_LIBVORN_VECTOR_H
#define TRACEFIT_LIBVORN_VECTOR_H

// A small dense vector over a floating type: the arithmetic behind points,
// lines, planes and matrices. A plain value; every operation that yields a
// vector returns a new one. Up to four elements (a point in homogeneous
// coordinates) are held without a heap allocation.

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "libvorn/SmallVector.h"

namespace vorn {

// Lengths at or below this (2^-52, for every element type) count as zero when
// normalising, and cosines may overshoot 1 by this much before an angle is
// refused.
constexpr double VECTOR_ZERO_LENGTH = 2.220446049250313e-16;

template <typename T>
class Vector {
 public:
  typedef T* iterator;
  typedef const T* const_iterator;

  Vector() {}
  explicit Vector(int n) : v(static_cast<size_t>(n), T(0)) {}
  Vector(const std::vector<T>& elements) : v(elements.begin(), elements.end()) {}
  Vector(std::initializer_list<T> elements) : v(elements) {}

  T& operator[](size_t i) { return v[i]; }
  const T& operator[](size_t i) const { return v[i]; }

  size_t size() const { return v.size(); }
  void resize(size_t n) { v.resize(n, T(0)); }
  void resize(size_t n, T value) { v.resize(n, value); }
  std::vector<T> backingVector() const { return v.toVector(); }

  iterator begin() { return v.begin(); }
  iterator end() { return v.end(); }
  const_iterator begin() const { return v.begin(); }
  const_iterator end() const { return v.end(); }

  // Dot product, accumulated from 0 in index order.
  T operator*(const Vector& other) const {
    if (size() != other.size()) throw std::length_error("Vector sizes don't match!");
    T sum = 0;
    for (size_t i = 0; i < size(); i++) sum += v[i] * other.v[i];
    return sum;
  }

  Vector operator+(const Vector& other) const {
    requireSameSize(other);
    Vector result(*this);
    for (size_t i = 0; i < size(); i++) result.v[i] += other.v[i];
    return result;
  }

  Vector operator-(const Vector& other) const {
    requireSameSize(other);
    Vector result(*this);
    for (size_t i = 0; i < size(); i++) result.v[i] -= other.v[i];
    return result;
  }

  // An empty vector takes the size of the other one first, so that sums can
  // be accumulated into a default-constructed vector.
  Vector& operator+=(const Vector& other) {
    if (v.empty()) v.assign(other.size(), T(0));
    for (size_t i = 0; i < size(); i++) v[i] += other.v[i];
    return *this;
  }

  Vector& operator-=(const Vector& other) {
    if (v.empty()) v.assign(other.size(), T(0));
    for (size_t i = 0; i < size(); i++) v[i] -= other.v[i];
    return *this;
  }

  Vector operator*(T scalar) const {
    Vector result(*this);
    for (T& element : result.v) element *= scalar;
    return result;
  }

  Vector operator/(T scalar) const {
    Vector result(*this);
    for (T& element : result.v) element /= scalar;
    return result;
  }

  // Euclidean length. Squares are summed in double (long double for long
  // double vectors); the root is taken in double.
  double l2Norm() const {
    Accumulator sum = 0;
    for (const T& element : v) {
      Accumulator x = element;
      sum += x * x;
    }
    return std::sqrt(static_cast<double>(sum));
  }

  void normalize() {
    if (v.empty()) throw std::length_error("Cannot normalize a zero vector!");
    double length = l2Norm();
    // A NaN length passes this test on purpose and spreads into the elements.
    if (std::fabs(length) <= VECTOR_ZERO_LENGTH) {
      throw std::length_error("Normalizing a vector of zero length!");
    }
    for (T& element : v) element /= length;
  }

  // No length test: a vector of zero length yields non-finite elements.
  Vector normalize_copy() const {
    if (v.empty()) throw std::length_error("Cannot normalize a zero vector!");
    Vector result(*this);
    double length = l2Norm();
    for (T& element : result.v) element /= length;
    return result;
  }

  // Angle in radians, 0 to pi. Rounding may push the cosine of (anti)parallel
  // vectors just past +-1; one machine epsilon of slack is forgiven.
  static double angleBetween(const Vector& a, const Vector& b) {
    double c = (a * b) / (a.l2Norm() * b.l2Norm());
    if (c > 1) {
      c -= VECTOR_ZERO_LENGTH;
      if (c > 1) throw std::domain_error("Cannot calculate angle");
    }
    if (c < -1) {
      c += VECTOR_ZERO_LENGTH;
      if (c < -1) throw std::domain_error("Cannot calculate angle");
    }
    return std::acos(c);
  }

  // Cross product of two 3-vectors, or of two 2-vectors lying in z = 0.
  static Vector crossProduct(Vector a, Vector b) {
    if (a.size() != b.size()) throw std::length_error("dimensions mismatch!");
    if (a.size() == 2) {
      a.v.push_back(T(0));
      b.v.push_back(T(0));
    } else if (a.size() != 3) {
      throw std::invalid_argument("3 dimensions are required");
    }
    return Vector(
        {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]});
  }

  SmallVector<T, 4> v;

 private:
  typedef typename std::conditional<std::is_same<T, long double>::value, long double, double>::type
      Accumulator;

  void requireSameSize(const Vector& other) const {
    if (size() != other.size()) throw std::length_error("dimensions mismatch!");
  }
};

}  // namespace vorn

#endif
