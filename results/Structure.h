#ifndef TRACEFIT_RESULTS_STRUCTURE_H
#define TRACEFIT_RESULTS_STRUCTURE_H

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "curves/BezierCurve.h"
#include "libvorn/Matrix.h"
#include "libvorn/Point.h"
#include "results/SegmentPalette.h"
#include "results/Segmentation.h"
#include "segmentation/CodeLengthMatrix.h"
#include "segmentation/OptimalFit.h"
#include "support/Coordinates.h"

// The C-alpha trace a segmentation works on, held twice: as taken at
// construction, and as the movable copy that the canonical orientation
// transforms in place.
class Structure {
 public:
  Structure();
  explicit Structure(const std::vector<vorn::Point<double>>& points);
  // Not virtual on purpose: a coordinate set is always destroyed as the type
  // it was created as.
  ~Structure();

  // The current trace as plain coordinate triples.
  Coordinates getCoordinates() const;
  // The trace as taken at construction, whatever moves came since.
  std::vector<vorn::Point<double>> getCoordinatesPoints() const;

  // Moves the current trace by a 3 x 3 linear or 4 x 4 homogeneous matrix.
  void transform(const vorn::Matrix<double>& m);
  // Writes the points moved by m, one "x y z " line each.
  void printTransformation(const std::vector<vorn::Point<double>>& points,
                           const vorn::Matrix<double>& m, const char* path) const;
  // Diagnostic dumps of the transformation of the canonical orientation:
  // the trace as read moved forwards, the inverse matrix, and the canonical
  // trace moved back.
  void validateTransformation(const vorn::Matrix<double>& m) const;

  // n colours drawn from the system generator, seeded with the current time
  // (SegmentPalette::timeSeeded).
  std::vector<IntegerColor> generateSegmentColors(int n) const;

  // The plain coordinate set rebuilds nothing.
  virtual Segmentation reconstruct(const std::string& pdbFile, const std::string& outputFile,
                                   const CodeLengthMatrix& codeLengthMatrix,
                                   const std::vector<OptimalFit>& chosenFits,
                                   const std::vector<int>& boundaries,
                                   const std::string& controlString,
                                   const vorn::Matrix<double>& transformation);
  // Zero-based positions of the first and last of two residue numbers
  // counted from 1.
  virtual std::pair<int, int> getEndPoints(const std::vector<std::string>& fields);

 protected:
  std::vector<vorn::Point<double>> originalCoordinates;
  std::vector<vorn::Point<double>> coordinates;
  // The control polygon of the whole reconstruction, in the file's frame.
  std::vector<vorn::Point<double>> curveControlPoints;
  std::vector<BezierCurve<double>> curves;
};

#endif
