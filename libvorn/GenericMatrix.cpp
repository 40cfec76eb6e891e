/*
 * Records only a shape; a derived class must update both counts when it resizes its storage.
 */
#include "libvorn/GenericMatrix.h"

namespace vorn {

// For this 0 x 0 shape Matrix::inverse throws, while determinant returns 0.
GenericMatrix::GenericMatrix() : _number_of_rows(0), _number_of_columns(0) {}

GenericMatrix::GenericMatrix(size_t rows, size_t columns)
    : _number_of_rows(rows), _number_of_columns(columns) {}

size_t GenericMatrix::rows() const { return _number_of_rows; }

size_t GenericMatrix::columns() const { return _number_of_columns; }

std::pair<size_t, size_t> GenericMatrix::dimensions() const {
  return std::make_pair(_number_of_rows, _number_of_columns);
}

}  // namespace vorn
