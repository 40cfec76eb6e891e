#ifndef TRACEFIT_SEGMENTATION_CODELENGTHMATRIX_H
#define TRACEFIT_SEGMENTATION_CODELENGTHMATRIX_H

#include <limits>
#include <ostream>
#include <utility>
#include <vector>

// The total message length of a segmentation and its boundary residues,
// 0 = b0 < b1 < ... < bm = N - 1; a boundary belongs to both neighbours.
using SegmentationResult = std::pair<double, std::vector<int>>;

// Message lengths of the stretches i .. j (i < j) of a trace of N residues.
// Only stretches of at most `span` points are ever fitted, so only that band
// is stored: memory grows with N, not with N squared. Entries on or below the
// diagonal read 0, entries beyond the band read UNFITTED_LENGTH.
class CodeLengthMatrix {
 public:
  // The length shown for a stretch that was never fitted or could not be
  // priced; such stretches are never chosen by the segmentation.
  static constexpr double UNFITTED_LENGTH = 1000000;

  CodeLengthMatrix() = default;
  CodeLengthMatrix(int numberOfResidues, int span);

  int getNumberOfResidues() const { return numberOfResidues; }
  // The largest j - i + 1 that is stored.
  int getSpan() const { return span; }
  // The last residue of the longest stored stretch that starts at i.
  int lastEnd(int i) const;

  void set(int i, int j, double length);
  // Marks the stretch as one that no model could price.
  void setUnpriced(int i, int j);
  // True when the stretch has a finite, fitted length.
  bool isFitted(int i, int j) const;
  // The entry as the report shows it.
  double get(int i, int j) const;

  // Writes every entry of the N x N table, fixed-point with 3 decimals in
  // fields of 9, one row per line.
  void writeTable(std::ostream& out) const;

  // The segmentation with the shortest total message, by dynamic
  // programming over the fitted stretches.
  SegmentationResult shortestSegmentation() const;

 private:
  double& entry(int i, int j) { return band[static_cast<size_t>(i) * (span - 1) + (j - i - 1)]; }
  double entry(int i, int j) const {
    return band[static_cast<size_t>(i) * (span - 1) + (j - i - 1)];
  }
  bool inBand(int i, int j) const { return j > i && j - i < span; }

  static constexpr double UNPRICED = std::numeric_limits<double>::infinity();
  int numberOfResidues = 0;
  int span = 2;
  std::vector<double> band;
};

#endif
