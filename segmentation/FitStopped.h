#ifndef TRACEFIT_SEGMENTATION_FITSTOPPED_H
#define TRACEFIT_SEGMENTATION_FITSTOPPED_H

#include <stdexcept>

// What a fit throws when its caller asks it to stop (FitOptions::
// stopRequested): the fit was abandoned between two columns of its
// code-length matrix and has no result.
class FitStopped : public std::runtime_error {
 public:
  FitStopped() : std::runtime_error("the fit was stopped before its end") {}
};

#endif
