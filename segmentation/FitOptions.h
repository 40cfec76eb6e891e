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
  // The bounds of maxSegmentLength: a curve needs at least three points,
  // and the matrix of a longer stretch grows with it for no fit that
  // protein geometry would choose.
  static constexpr int SHORTEST_SEGMENT_LIMIT = 3;
  static constexpr int LONGEST_SEGMENT_LIMIT = 1000;
  // The tool's value ever since: a segment of at most 30 residues.
  static constexpr int CLASSIC_SEGMENT_LENGTH = 30;
  // The most residues of a Bezier segment; the dynamic programme and the
  // code-length matrix look back this far.
  int maxSegmentLength = CLASSIC_SEGMENT_LENGTH;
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
