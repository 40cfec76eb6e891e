#include "segmentation/PieceFitter.h"

#include <time.h>

#include <algorithm>
#include <exception>
#include <numeric>
#include <sstream>

#include "libvorn/Geometry.h"
#include "segmentation/CanonicalFrame.h"
#include "segmentation/CodeLengthSearch.h"
#include "segmentation/Message.h"
#include "support/WorkQueue.h"

PieceFitter::PieceFitter(const FitOptions& options, const std::vector<vorn::Point<double>>& trace)
    : options(options), trace(trace), observer(silent) {}

PieceFitter::PieceFitter(const FitOptions& options, const std::vector<vorn::Point<double>>& trace,
                         FitObserver& observer)
    : options(options), trace(trace), observer(observer) {}

namespace {

// The CPU time of the calling thread alone: pieces fitted side by side
// each count only their own work.
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every point but the first stated anywhere in the bounding box.
double nullModelBits(double volume, int residues, const FitOptions& options,
                     FitObserver& observer) {
  double length = Message::encodeUsingNullModel(volume, Message::ACCURACY) * (residues - 1);
  if (options.verbose == 1) {
    std::ostringstream text;
    text << "*** NULL MODEL ***\n";
    text << "Null Model Fit: " << length << " bits.\n";
    text << "Bits per residue: " << length / (residues - 1) << "\n\n";
    observer.detail(text.str());
  }
  return length;
}

// As the rebuilt structure places them: the ends of every curve are the
// atoms as read, so that neighbouring curves meet exactly; only the
// intermediate points are mapped back.
std::vector<std::vector<vorn::Point<double>>> controlPolygonsInFileFrame(
    const std::vector<vorn::Point<double>>& points, const vorn::Matrix<double>& transformation,
    const std::vector<OptimalFit>& fits, const std::vector<int>& boundaries) {
  vorn::Matrix<double> inverse = transformation.inverse();
  std::vector<std::vector<vorn::Point<double>>> polygons;
  for (size_t k = 1; k < boundaries.size(); k++) {
    std::vector<vorn::Point<double>> polygon = {points[boundaries[k - 1]]};
    const OptimalFit& fit = fits[k - 1];
    for (int j = 1; j <= fit.getNumberOfControlPoints() - 2; j++) {
      polygon.push_back(vorn::geometry::transform(fit.getControlPoints()[j], inverse));
    }
    polygon.push_back(points[boundaries[k]]);
    polygons.push_back(polygon);
  }
  return polygons;
}

}  // namespace

PieceFit PieceFitter::fit(const TracePiece& piece, int threads) const {
  if (!piece.isFittable()) return PieceFit(piece);
  double started = threadCpuSeconds();
  std::vector<vorn::Point<double>> points(trace.begin() + piece.getFirst(),
                                          trace.begin() + piece.getLast() + 1);
  const int residues = static_cast<int>(points.size());
  CanonicalFrame frame = CanonicalFrame::of(points, options, observer);
  PieceFit fit(piece);
  fit.boundingBoxVolume = frame.getVolume();
  fit.nullBits = nullModelBits(frame.getVolume(), residues, options, observer);

  CodeLengthSearch search(frame.getCoordinates(), options, frame.getVolume());
  CodeLengthMatrix matrix = search.emptyMatrix(true);
  observer.matrixStarted();
  // A verbose fit shows every entry of the matrix; otherwise only the
  // stretches that can take part in the shortest segmentation are needed.
  double helperCpuSeconds = 0;
  if (options.verbose == 1)
    search.fillBezier(matrix, observer);
  else
    helperCpuSeconds = search.fillForSegmentation(matrix, threads);
  observer.matrixFinished();
  observer.segmentationStarted();
  SegmentationResult result = search.shortestSegmentation(matrix, observer);
  observer.segmentationFinished();
  std::vector<OptimalFit> chosenFits = search.refitChosenStretches(result.second);

  fit.totalBits = result.first;
  for (size_t k = 1; k < result.second.size(); k++) {
    fit.boundaries.push_back(piece.getFirst() + result.second[k - 1]);
    fit.segmentBits.push_back(matrix.get(result.second[k - 1], result.second[k]));
  }
  fit.boundaries.push_back(piece.getFirst() + result.second.back());
  fit.controlPolygons =
      controlPolygonsInFileFrame(points, frame.getTransformation(), chosenFits, result.second);
  fit.cpuSeconds = threadCpuSeconds() - started + helperCpuSeconds;
  return fit;
}

namespace {

// The largest pieces first, so that no thread is left with a long piece
// while the others have finished.
std::vector<size_t> largestFirst(const std::vector<TracePiece>& pieces) {
  std::vector<size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&pieces](size_t a, size_t b) { return pieces[a].size() > pieces[b].size(); });
  return order;
}

}  // namespace

std::vector<PieceFit> PieceFitter::fitAll(const std::vector<TracePiece>& pieces,
                                          int threads) const {
  std::vector<PieceFit> fits;
  for (const TracePiece& piece : pieces) fits.emplace_back(piece);
  std::vector<size_t> order = largestFirst(pieces);
  // Threads left over once every piece has one share the stretches.
  int fittable = 0;
  for (const TracePiece& piece : pieces) fittable += piece.isFittable() ? 1 : 0;
  int threadsEach = std::max(1, threads / std::max(1, fittable));
  std::vector<std::exception_ptr> failures = runOnThreads(order.size(), threads, [&](size_t k) {
    fits[order[k]] = fit(pieces[order[k]], threadsEach);
  });
  // The first failure in the order of the pieces, whatever the threads.
  std::vector<std::exception_ptr> inPieceOrder(pieces.size());
  for (size_t k = 0; k < order.size(); k++) inPieceOrder[order[k]] = failures[k];
  for (const std::exception_ptr& failure : inPieceOrder) {
    if (failure) std::rethrow_exception(failure);
  }
  return fits;
}
