#ifndef TRACEFIT_SEGMENTATION_PIECEFITTER_H
#define TRACEFIT_SEGMENTATION_PIECEFITTER_H

#include <vector>

#include "libvorn/Point.h"
#include "main/Parameters.h"
#include "segmentation/PieceFit.h"
#include "segmentation/TracePiece.h"

// Fits pieces of one trace, each on its own as a run on a file holding only
// that piece would, on as many threads as asked. The results come back in
// the order of the pieces, the same for any number of threads.
class PieceFitter {
 public:
  PieceFitter(const Parameters& parameters, const std::vector<vorn::Point<double>>& trace);

  std::vector<PieceFit> fitAll(const std::vector<TracePiece>& pieces, int threads) const;
  PieceFit fit(const TracePiece& piece) const;

 private:
  Parameters parameters;
  const std::vector<vorn::Point<double>>& trace;
};

#endif
