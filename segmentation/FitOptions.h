#ifndef TRACEFIT_SEGMENTATION_FITOPTIONS_H
#define TRACEFIT_SEGMENTATION_FITOPTIONS_H

#include <functional>
#include <string>
#include <vector>

// What the fit of a trace is asked to do: the curves to try, how much to
// tell, and how the trace is cut and shared out. Nothing here says where the
// trace came from or where its results go.
struct FitOptions {
  // Counts of intermediate control points to try for every stretch:
  // 0 .. maxDegree - 1.
  std::vector<int> controlPoints;
  // The digits of controlPoints, e.g. "012".
  std::string controlString;
  int maxDegree = 1;
  // 1 switches on the detail lines and diagnostic files.
  int verbose = 0;
  // Fit every gap-free piece of the trace on its own.
  bool split = false;
  // Pieces fitted at once.
  int threads = 1;
  // Asked before each column (row, in a full fill) of the code-length
  // matrix, from every thread that fits: true stops the fit with
  // FitStopped, false lets it go on unchanged. Empty for a fit that always
  // runs to its end, as every run of the command line.
  std::function<bool()> stopRequested;
};

#endif
