#ifndef TRACEFIT_SEGMENTATION_OPTIMALFIT_H
#define TRACEFIT_SEGMENTATION_OPTIMALFIT_H

// One fitted Bezier curve of a stretch of the trace: its control points and
// the message length of the stretch under it, in bits.
//
// A fit without control points is "unpriced": either a table entry that was
// never fitted (the default fit) or a candidate whose geometry was
// degenerate, so that no message length could be given. An unpriced fit
// never wins a comparison against a priced one.

#include <vector>

#include "libvorn/Point.h"

class OptimalFit {
 public:
  // Unpriced: no control points, every number 0.
  OptimalFit();
  OptimalFit(std::vector<vorn::Point<double>> controlPoints, double messageLength);

  // Whether this fit holds a curve and a message length.
  bool isPriced() const { return !controlPoints.empty(); }

  // A strictly shorter message wins, so on a tie the fit that was kept
  // first stays. A priced fit is always smaller than an unpriced one, and an
  // unpriced fit is smaller than nothing.
  bool operator<(const OptimalFit& other) const;

  double getMessageLength() const { return messageLength; }
  // In curve order: the stretch's first point, the intermediate control
  // points, the stretch's last point.
  const std::vector<vorn::Point<double>>& getControlPoints() const { return controlPoints; }
  // The curve's degree + 1; 0 for an unpriced fit.
  int getNumberOfControlPoints() const { return numberOfControlPoints; }

  void setSegmentLength(double length) { segmentLength = length; }
  double getSegmentLength() const { return segmentLength; }

  // Degree, control points and message length on standard output.
  void printFitInfo() const;

 private:
  int numberOfControlPoints;
  std::vector<vorn::Point<double>> controlPoints;
  double messageLength;
  double segmentLength;
};

#endif
