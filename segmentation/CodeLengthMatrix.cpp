#include "segmentation/CodeLengthMatrix.h"

#include <algorithm>
#include <iomanip>

CodeLengthMatrix::CodeLengthMatrix(int numberOfResidues, int span)
    : numberOfResidues(numberOfResidues),
      span(std::max(2, span)),
      band(static_cast<size_t>(std::max(0, numberOfResidues)) * (this->span - 1), 0.0) {}

int CodeLengthMatrix::lastEnd(int i) const {
  return std::min(numberOfResidues - 1, i + span - 1);
}

void CodeLengthMatrix::set(int i, int j, double length) { entry(i, j) = length; }

void CodeLengthMatrix::setUnpriced(int i, int j) { entry(i, j) = UNPRICED; }

bool CodeLengthMatrix::isFitted(int i, int j) const {
  return inBand(i, j) && entry(i, j) != UNPRICED;
}

double CodeLengthMatrix::get(int i, int j) const {
  if (j <= i) return 0;
  if (!isFitted(i, j)) return UNFITTED_LENGTH;
  return entry(i, j);
}

void CodeLengthMatrix::writeTable(std::ostream& out) const {
  std::ios::fmtflags flags = out.flags();
  std::streamsize precision = out.precision();
  out << std::fixed << std::setprecision(3);
  for (int i = 0; i < numberOfResidues; i++) {
    for (int j = 0; j < numberOfResidues; j++) out << std::setw(9) << get(i, j);
    out << "\n";
  }
  out.flags(flags);
  out.precision(precision);
}
