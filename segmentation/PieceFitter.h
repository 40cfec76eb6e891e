#ifndef TRACEFIT_SEGMENTATION_PIECEFITTER_H
#define TRACEFIT_SEGMENTATION_PIECEFITTER_H

#include <vector>

#include "libvorn/Point.h"
#include "segmentation/FitObserver.h"
#include "segmentation/FitOptions.h"
#include "segmentation/PieceFit.h"
#include "segmentation/TracePiece.h"

// Fits pieces of one trace, each on its own as a run on a file holding only
// that piece would, on as many threads as asked. The results come back in
// the order of the pieces, the same for any number of threads.
//
// One fit: the canonical orientation and bounding box, the null model, the
// code-length matrix, the shortest segmentation, and the curves of the
// chosen stretches mapped back to the frame of the file. It tells the
// observer what it does; it prints and writes nothing itself.
class PieceFitter {
 public:
  // Without an observer the fit goes silently.
  PieceFitter(const FitOptions& options, const std::vector<vorn::Point<double>>& trace);
  // The observer is told from every thread that fits; a run that shows or
  // writes what it hears fits one piece at a time.
  PieceFitter(const FitOptions& options, const std::vector<vorn::Point<double>>& trace,
              FitObserver& observer);

  // Threads beyond one a piece also share the stretches of each piece.
  std::vector<PieceFit> fitAll(const std::vector<TracePiece>& pieces, int threads) const;
  // One piece; a fit without the detail of verbose runs shares its
  // stretches out over `threads` threads, with the same result.
  PieceFit fit(const TracePiece& piece, int threads = 1) const;

 private:
  FitOptions options;
  const std::vector<vorn::Point<double>>& trace;
  FitObserver silent;
  FitObserver& observer;
};

#endif
