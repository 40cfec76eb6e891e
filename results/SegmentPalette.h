#ifndef TRACEFIT_RESULTS_SEGMENTPALETTE_H
#define TRACEFIT_RESULTS_SEGMENTPALETTE_H

#include <array>
#include <string>
#include <vector>

// An integer viewer colour: red, green and blue, each 0 .. 255.
using IntegerColor = std::array<int, 3>;

// The colours of the segments, in every output that draws them.
//
// The fixed colours are Paul Tol's "muted" scheme, whose nine colours stay
// apart for readers with any common colour vision deficiency. Segments take
// them in turn, so neighbouring segments always differ and a structure gets
// the same colours at every run: the HTML report and the viewer script of
// every run with the newer options use them. The classic viewer script
// keeps its colours drawn at random, seeded with the time.
class SegmentPalette {
 public:
  // "#rrggbb", in the order segments take them.
  static const std::vector<std::string>& colours();
  // The colour of segment number 1, 2, ... of the whole run.
  static const std::string& colourOf(int segment);
  // The same as red, green and blue, each 0 .. 255.
  static IntegerColor componentsOf(int segment);

  // n colours drawn from the system generator, seeded at every call with
  // the current time in whole seconds: runs started in the same second share
  // their colours.
  static std::vector<IntegerColor> timeSeeded(int n);
};

#endif
