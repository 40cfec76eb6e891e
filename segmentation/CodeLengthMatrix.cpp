#include "segmentation/CodeLengthMatrix.h"

#include <algorithm>
#include <iomanip>

CodeLengthMatrix::CodeLengthMatrix(int numberOfResidues, int span)
    : numberOfResidues(numberOfResidues),
      span(std::max(2, span)),
      band(static_cast<size_t>(std::max(0, numberOfResidues)) * (this->span - 1), 0.0) {}

int CodeLengthMatrix::lastEnd(int i) const { return std::min(numberOfResidues - 1, i + span - 1); }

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

// cost[i] is the shortest message for residues 0 .. i, back[i] the start of
// its last stretch. Stretches are tried in increasing order of their start
// and only a strictly shorter total replaces the best so far, so on equal
// cost the single stretch 0 .. i wins, and otherwise the earliest cut. A
// stretch that was never fitted is never chosen, whatever the totals.
SegmentationResult CodeLengthMatrix::shortestSegmentation() const {
  const int n = numberOfResidues;
  const double unreachable = std::numeric_limits<double>::infinity();
  std::vector<double> cost(n, 0.0);
  std::vector<int> back(n, 0);
  for (int i = 1; i < n; i++) {
    cost[i] = isFitted(0, i) ? get(0, i) : unreachable;
    back[i] = i;
    for (int j = std::max(1, i - span + 1); j < i; j++) {
      if (!isFitted(j, i)) continue;
      double candidate = get(j, i) + cost[j];
      if (cost[i] > candidate) {
        cost[i] = candidate;
        back[i] = j;
      }
    }
  }
  std::vector<int> boundaries = {n - 1};
  for (int p = n - 1; back[p] != p;) {
    p = back[p];
    boundaries.push_back(p);
  }
  if (boundaries.back() != 0) boundaries.push_back(0);
  std::reverse(boundaries.begin(), boundaries.end());
  return {cost[n - 1], boundaries};
}
