#ifndef TRACEFIT_LIBVORN_MATRIX_H
#define TRACEFIT_LIBVORN_MATRIX_H

// A small dense matrix over a floating type, stored as a list of row vectors:
// products, resizing, and the inverse and determinant by elimination with
// partial pivoting. A plain value.

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "libvorn/GenericMatrix.h"
#include "libvorn/Vector.h"

namespace vorn {

// Pivots of absolute value at or below this (2^-63, for every element type)
// count as zero in the inverse and the determinant.
constexpr double MATRIX_PIVOT_THRESHOLD = 1.0842021724855044e-19;

template <typename T>
class Matrix : public GenericMatrix {
 public:
  Matrix() {}
  explicit Matrix(int n) : Matrix(n, n) {}
  Matrix(int r, int c)
      : GenericMatrix(static_cast<size_t>(r), static_cast<size_t>(c)),
        m(static_cast<size_t>(r), Vector<T>(c)) {}
  // Rows given in order; all must have the same length.
  explicit Matrix(const std::vector<std::vector<T>>& rows)
      : GenericMatrix(rows.size(), rows.empty() ? 0 : rows[0].size()) {
    for (const std::vector<T>& row : rows) appendRow(row);
  }
  Matrix(std::initializer_list<std::initializer_list<T>> rows)
      : GenericMatrix(rows.size(), rows.size() == 0 ? 0 : rows.begin()->size()) {
    for (std::initializer_list<T> row : rows) appendRow(std::vector<T>(row));
  }

  Vector<T>& operator[](size_t i) { return m[i]; }
  const Vector<T>& operator[](size_t i) const { return m[i]; }

  static Matrix identity(int n) {
    Matrix result(n);
    for (int i = 0; i < n; i++) result.m[i][i] = T(1);
    return result;
  }

  Matrix operator*(const Matrix& b) const {
    if (b.rows() != columns()) throw std::length_error("dimensions mismatch!");
    Matrix result(static_cast<int>(rows()), static_cast<int>(b.columns()));
    for (size_t i = 0; i < rows(); i++) {
      for (size_t j = 0; j < b.columns(); j++) {
        T sum = 0;
        for (size_t k = 0; k < columns(); k++) sum += m[i][k] * b.m[k][j];
        result.m[i][j] = sum;
      }
    }
    return result;
  }

  Vector<T> operator*(const Vector<T>& x) const {
    if (x.size() != columns()) throw std::length_error("dimensions mismatch!");
    Vector<T> result(static_cast<int>(rows()));
    for (size_t i = 0; i < rows(); i++) {
      T sum = 0;
      for (size_t j = 0; j < columns(); j++) sum += m[i][j] * x[j];
      result[i] = sum;
    }
    return result;
  }

  // Resizes in place; existing elements keep their row and column, new ones
  // are zero (this turns a 3 x 3 rotation into the corner of a 4 x 4 one).
  void changeDimensions(unsigned int r, unsigned int c) {
    if (r != _number_of_rows) {
      m.resize(r, Vector<T>(static_cast<int>(c)));
      _number_of_rows = r;
    }
    if (c != _number_of_columns) {
      for (Vector<T>& row : m) row.resize(c);
      _number_of_columns = c;
    }
  }

  void swapRows(int i, int j) { std::swap(m[i], m[j]); }

  // Gauss-Jordan elimination with partial pivoting on a copy.
  Matrix inverse() const {
    if (rows() == 0 && columns() == 0) throw std::invalid_argument("Null matrix supplied!");
    if (rows() != columns()) throw std::invalid_argument("Not a square matrix!");
    const int n = static_cast<int>(rows());
    Matrix work(*this);
    Matrix result = identity(n);
    for (int k = 0; k < n; k++) {
      int p = getPivotRow(work.getColumnElements(k, k, n - 1), k);
      T d = work.m[p][k];
      if (std::fabs(d) <= MATRIX_PIVOT_THRESHOLD) {
        throw std::domain_error("This is a singular matrix");
      }
      if (p != k) {
        work.swapRows(k, p);
        result.swapRows(k, p);
      }
      work.m[k] = work.m[k] / d;
      result.m[k] = result.m[k] / d;
      for (int i = 0; i < n; i++) {
        if (i == k) continue;
        T f = work.m[i][k];
        work.m[i] -= work.m[k] * f;
        result.m[i] -= result.m[k] * f;
      }
    }
    return result;
  }

  // Gaussian elimination with partial pivoting on a copy; a vanishing pivot
  // means a singular matrix and gives exactly 0.
  double determinant() const {
    if (rows() == 0 && columns() == 0) return 0;
    if (rows() != columns()) throw std::invalid_argument("Not a square matrix!");
    const int n = static_cast<int>(rows());
    Matrix work(*this);
    T det = 1;
    for (int i = 0; i < n; i++) {
      int p = getPivotRow(work.getColumnElements(i, i, n - 1), i);
      T x = work.m[p][i];
      if (std::fabs(x) <= MATRIX_PIVOT_THRESHOLD) return 0;
      if (p != i) {
        work.swapRows(i, p);
        det = -det;
      }
      det = det * x;
      for (int r = i + 1; r < n; r++) work.m[r] -= work.m[i] * (work.m[r][i] / x);
    }
    return det;
  }

 protected:
  // Column col, rows first to last (both included).
  Vector<T> getColumnElements(unsigned int col, unsigned int first, unsigned int last) const {
    if (col >= columns()) throw std::invalid_argument("column index out of range!");
    if (last >= rows()) throw std::invalid_argument("row index out of range!");
    Vector<T> result;
    for (unsigned int i = first; i <= last; i++) result.v.push_back(m[i][col]);
    return result;
  }

  // first + the index of the largest absolute value in column; on a tie the
  // earliest element wins.
  int getPivotRow(const Vector<T>& column, int first) const {
    size_t best = 0;
    T largest = std::fabs(column[0]);
    for (size_t i = 1; i < column.size(); i++) {
      if (std::fabs(column[i]) > largest) {
        best = i;
        largest = std::fabs(column[i]);
      }
    }
    return first + static_cast<int>(best);
  }

 private:
  void appendRow(const std::vector<T>& row) {
    if (row.size() != _number_of_columns) throw std::length_error("dimensions mismatch!");
    m.push_back(Vector<T>(row));
  }

  std::vector<Vector<T>> m;
};

}  // namespace vorn

#endif
