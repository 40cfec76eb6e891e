#ifndef TRACEFIT_RESULTS_SEGMENTPALETTE_H
#define TRACEFIT_RESULTS_SEGMENTPALETTE_H

#include <string>
#include <vector>

// The colours of the segments in the HTML report: Paul Tol's "muted"
// scheme, whose nine colours stay apart for readers with any common colour
// vision deficiency. Segments take them in turn, so neighbouring segments
// always differ and a structure gets the same colours at every run.
class SegmentPalette {
 public:
  // "#rrggbb", in the order segments take them.
  static const std::vector<std::string>& colours();
  // The colour of segment number 1, 2, ... of the whole run.
  static const std::string& colourOf(int segment);
};

#endif
