#ifndef TRACEFIT_LIBVORN_GENERICMATRIX_H
#define TRACEFIT_LIBVORN_GENERICMATRIX_H

// The shape of a matrix, independent of its element type.

#include <cstddef>
#include <utility>

namespace vorn {

class GenericMatrix {
 public:
  GenericMatrix();
  GenericMatrix(size_t rows, size_t columns);

  size_t rows() const;
  size_t columns() const;
  // The pair (rows, columns).
  std::pair<size_t, size_t> dimensions() const;

 protected:
  size_t _number_of_rows;
  size_t _number_of_columns;
};

}  // namespace vorn

#endif
