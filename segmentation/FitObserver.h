#ifndef TRACEFIT_SEGMENTATION_FITOBSERVER_H
#define TRACEFIT_SEGMENTATION_FITOBSERVER_H

#include <string>
#include <vector>

#include "libvorn/Matrix.h"
#include "libvorn/Point.h"
#include "segmentation/CodeLengthMatrix.h"
#include "support/Coordinates.h"

// What a fit tells while it runs. The fit itself prints nothing and opens
// no file: its caller passes in an observer that shows the steps on a
// console, writes the diagnostic files of a verbose run, or ignores it all
// (every method does nothing unless overridden). The detail lines and the
// diagnostics come only from a fit asked to be verbose.
class FitObserver {
 public:
  virtual ~FitObserver() = default;

  // A detail line (or part of one) of a verbose fit, as it is to be shown.
  virtual void detail(const std::string&) {}

  // The two timed steps of a fit: filling the code-length matrix and
  // choosing the shortest segmentation from it.
  virtual void matrixStarted() {}
  virtual void matrixFinished() {}
  virtual void segmentationStarted() {}
  virtual void segmentationFinished() {}

  // The trace after each step of the canonical orientation, under the name
  // of its dump ("experiments/before_translation", ...).
  virtual void orientationStep(const char*, const Coordinates&) {}
  // The full 4 x 4 transformation of the orientation.
  virtual void transformationFound(const vorn::Matrix<double>&) {}
  // The same, with the trace as read and the canonical trace, so that the
  // transformation can be checked both ways.
  virtual void transformationChecked(const vorn::Matrix<double>&,
                                     const std::vector<vorn::Point<double>>&,
                                     const std::vector<vorn::Point<double>>&) {}
  // Every entry of a code-length matrix filled in full.
  virtual void codeLengthsFilled(const CodeLengthMatrix&) {}
};

#endif
