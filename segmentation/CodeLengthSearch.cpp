#include "segmentation/CodeLengthSearch.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "libvorn/Geometry.h"
#include "segmentation/ColumnSchedule.h"
#include "segmentation/FitStopped.h"
#include "support/Refusal.h"
#include "support/WorkQueue.h"

CodeLengthSearch::CodeLengthSearch(const Coordinates& coordinates, const FitOptions& options,
                                   double volume)
    : coordinates(coordinates), options(options), volume(volume), stepLengths(coordinates.size()) {
  // The callers check it with their own words; a program of its own that
  // asks for a band of no curve, or of more memory than any helix needs, is
  // refused here.
  if (options.maxSegmentLength < FitOptions::SHORTEST_SEGMENT_LIMIT ||
      options.maxSegmentLength > FitOptions::LONGEST_SEGMENT_LIMIT) {
    fail("the longest segment is " + std::to_string(options.maxSegmentLength) +
             " residues; it is " + std::to_string(FitOptions::SHORTEST_SEGMENT_LIMIT) + " to " +
             std::to_string(FitOptions::LONGEST_SEGMENT_LIMIT),
         RefusalKind::REQUEST);
  }
  for (size_t m = 1; m < coordinates.size(); m++) {
    stepLengths[m] = vorn::geometry::distance(vorn::Point<double>(coordinates[m - 1]),
                                              vorn::Point<double>(coordinates[m]));
  }
}

CodeLengthMatrix CodeLengthSearch::emptyMatrix(bool bezier) const {
  const int residues = static_cast<int>(coordinates.size());
  // The linear model prices every stretch; the Bezier models only those of
  // at most maxSegmentLength points.
  return CodeLengthMatrix(residues, bezier ? options.maxSegmentLength : residues);
}

Segment CodeLengthSearch::segment(unsigned start, unsigned end) const {
  if (end < start) {
    failInWords(
        "Index of segment's end point is less than the index "
        " of the segment's start point...\n");
  }
  if (end >= coordinates.size()) throw std::out_of_range("the stretch ends beyond the trace");
  Coordinates stretch(coordinates.begin() + start, coordinates.begin() + end + 1);
  return Segment(std::move(stretch), options, volume);
}

// The fits of the search read the stretch where it lies in the trace; the
// segment must not outlive this search.
Segment CodeLengthSearch::inPlace(int start, int end) const {
  return Segment(coordinates.data() + start, end - start + 1, stepLengths.data() + start, volume);
}

bool CodeLengthSearch::bestBezierFit(Segment& segment, OptimalFit& best, double abandonAt) const {
  bool found = false;
  for (int count : options.controlPoints) {
    // Only a strictly shorter fit replaces the best: on equal lengths the
    // curve with fewer control points stays. So a fit may stop as soon as it
    // is known not to be shorter.
    double limit = found ? std::min(abandonAt, best.getMessageLength()) : abandonAt;
    OptimalFit fit = segment.fitBezierCurve(count, limit);
    if (!fit.isPriced()) continue;
    if (!found || fit < best) {
      best = fit;
      found = true;
    }
  }
  return found;
}

void CodeLengthSearch::fillLinear(CodeLengthMatrix& matrix, FitObserver& observer) const {
  const int residues = static_cast<int>(coordinates.size());
  for (int i = 0; i < residues; i++) {
    stopIfRequested();
    for (int j = i + 1; j < residues; j++) {
      observer.detail("Segment: " + std::to_string(i) + " " + std::to_string(j) + "\n");
      Segment stretch = inPlace(i, j);
      if (stretch.fitLinear())
        matrix.set(i, j, stretch.getLinearFit());
      else
        matrix.setUnpriced(i, j);
    }
  }
}

void CodeLengthSearch::fillBezierRow(CodeLengthMatrix& matrix, int i, FitObserver& observer) const {
  for (int j = i + 1; j <= matrix.lastEnd(i); j++) {
    Segment stretch = inPlace(i, j);
    stretch.estimateFreeParameters();
    OptimalFit best;
    if (bestBezierFit(stretch, best))
      matrix.set(i, j, best.getMessageLength());
    else
      matrix.setUnpriced(i, j);
    if (options.verbose == 1) {
      std::ostringstream line;
      line << "Segment: " << i << " " << j << " " << matrix.get(i, j) << "\n";
      observer.detail(line.str());
    }
  }
}

void CodeLengthSearch::fillBezier(CodeLengthMatrix& matrix, FitObserver& observer) const {
  for (int i = 0; i < matrix.getNumberOfResidues(); i++) {
    stopIfRequested();
    fillBezierRow(matrix, i, observer);
  }
  if (options.verbose == 1) observer.codeLengthsFilled(matrix);
}

namespace {

// The length at which a fit of the stretch i .. j is abandoned: beyond it
// the total through the stretch, shortest[i] + length, certainly exceeds
// `bestTotal`, the shortest total for residues 0 .. j found so far. The slack
// lies far above the rounding of the subtraction and the sum, so such a
// total is strictly larger in floating point too, and is never chosen, not
// even on a tie.
double abandonmentLength(double bestTotal, double shortestBefore) {
  if (!std::isfinite(bestTotal) || !std::isfinite(shortestBefore)) {
    return std::numeric_limits<double>::infinity();
  }
  double slack = 1e-9 * (1 + std::fabs(bestTotal) + std::fabs(shortestBefore));
  return (bestTotal - shortestBefore) + slack;
}

}  // namespace

bool CodeLengthSearch::fitForSegmentation(CodeLengthMatrix& matrix, int i, int j,
                                          double shortestBefore, double& bestTotal) const {
  Segment stretch = inPlace(i, j);
  stretch.estimateFreeParameters();
  OptimalFit best;
  if (!bestBezierFit(stretch, best, abandonmentLength(bestTotal, shortestBefore))) {
    matrix.setUnpriced(i, j);
    return false;
  }
  matrix.set(i, j, best.getMessageLength());
  double total = best.getMessageLength() + shortestBefore;
  if (!(total < bestTotal)) return false;
  bestTotal = total;
  return true;
}

namespace {

// The CPU time of the calling thread.
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

// A check of a few nanoseconds against the fit of a column's stretches:
// without a hook, one test of an empty function.
void CodeLengthSearch::stopIfRequested() const {
  if (options.stopRequested && options.stopRequested()) throw FitStopped();
}

// shortest[j] is the shortest message for residues 0 .. j, as the dynamic
// programme computes it. A stretch whose best fit is abandoned keeps the
// best of its completed fits, which is then either its exact length or a
// total beyond the best one, or is left unpriced; either way the dynamic
// programme never chooses it. Its total is the minimum of the same exact
// totals whatever the order in which the stretches are fitted, so every
// order, and every share of the columns among threads, gives the same
// shortest[j].
double CodeLengthSearch::fillForSegmentation(CodeLengthMatrix& matrix, int threads) const {
  if (threads <= 1 || matrix.getNumberOfResidues() < 3) {
    fillSerially(matrix);
    return 0;
  }
  return fillOnThreads(matrix, threads);
}

// Within a column the stretch that starts where the best one of the
// previous column started comes first, as it usually sets a tight total at
// once; then the shortest, which are the quickest to fit.
int CodeLengthSearch::fitSettledStarts(CodeLengthMatrix& matrix, int j, int lastSettled,
                                       int lastBestStart, const std::vector<double>& shortest,
                                       double& bestTotal) const {
  const int firstStart = std::max(0, j - matrix.getSpan() + 1);
  const int seed = lastBestStart >= firstStart && lastBestStart <= lastSettled ? lastBestStart : -1;
  int bestStart = -1;
  if (seed >= 0 && fitForSegmentation(matrix, seed, j, shortest[seed], bestTotal)) {
    bestStart = seed;
  }
  for (int i = std::min(lastSettled, j - 1); i >= firstStart; i--) {
    if (i != seed && fitForSegmentation(matrix, i, j, shortest[i], bestTotal)) bestStart = i;
  }
  return bestStart;
}

void CodeLengthSearch::fillSerially(CodeLengthMatrix& matrix) const {
  const int residues = matrix.getNumberOfResidues();
  std::vector<double> shortest(residues, 0.0);
  int lastBestStart = -1;
  for (int j = 1; j < residues; j++) {
    stopIfRequested();
    double bestTotal = std::numeric_limits<double>::infinity();
    lastBestStart = fitSettledStarts(matrix, j, j - 1, lastBestStart, shortest, bestTotal);
    shortest[j] = bestTotal;
  }
}

double CodeLengthSearch::fillOnThreads(CodeLengthMatrix& matrix, int threads) const {
  // Threads beyond the number of columns would find none to take.
  threads = std::min(threadsGranted(threads), matrix.getNumberOfResidues() - 1);
  ColumnSchedule schedule(matrix, 2 * threads);
  std::vector<double> cpuSeconds(threads, 0.0);
  std::vector<char> onCaller(threads, 0);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::exception_ptr> failures =
      runOnThreads(static_cast<size_t>(threads), threads, [&](size_t thread) {
        const double started = threadCpuSeconds();
        onCaller[thread] = std::this_thread::get_id() == caller;
        try {
          fillColumnsAsTaken(matrix, schedule);
        } catch (...) {
          schedule.fail();
          cpuSeconds[thread] = threadCpuSeconds() - started;
          throw;
        }
        cpuSeconds[thread] = threadCpuSeconds() - started;
      });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  double others = 0;
  for (int thread = 0; thread < threads; thread++) {
    if (!onCaller[thread]) others += cpuSeconds[thread];
  }
  return others;
}

void CodeLengthSearch::fillColumnsAsTaken(CodeLengthMatrix& matrix,
                                          ColumnSchedule& schedule) const {
  // The start of the best stretch of this thread's last column is usually
  // close to the best of the next one it takes.
  int lastBestStart = -1;
  for (int j = schedule.take(); j > 0; j = schedule.take()) {
    stopIfRequested();
    lastBestStart = fillTakenColumn(matrix, schedule, j, lastBestStart);
  }
}

// The stretches that start after the last settled column come last, so
// that the other threads have the most time to settle their starts; from
// the first whose start is still open on, they are fitted in full, without
// a bound, as their totals are not known yet.
int CodeLengthSearch::fillTakenColumn(CodeLengthMatrix& matrix, ColumnSchedule& schedule, int j,
                                      int lastBestStart) const {
  const std::vector<double>& shortest = schedule.shortestTotals();
  const int known = schedule.lastSettled();
  double bestTotal = std::numeric_limits<double>::infinity();
  int bestStart = fitSettledStarts(matrix, j, known, lastBestStart, shortest, bestTotal);
  int open = std::max(known + 1, std::max(0, j - matrix.getSpan() + 1));
  for (; open < j && open <= schedule.lastSettled(); open++) {
    if (fitForSegmentation(matrix, open, j, shortest[open], bestTotal)) bestStart = open;
  }
  for (int i = open; i < j; i++) {
    double unbounded = std::numeric_limits<double>::infinity();
    fitForSegmentation(matrix, i, j, 0.0, unbounded);
  }
  schedule.finish(j, bestTotal, open);
  return bestStart;
}

SegmentationResult CodeLengthSearch::shortestSegmentation(const CodeLengthMatrix& matrix,
                                                          FitObserver& observer) const {
  SegmentationResult result = matrix.shortestSegmentation();
  if (options.verbose == 1) {
    std::ostringstream text;
    text << "Best fit: " << result.first << " bits.\n";
    text << "Bits per residue: " << result.first / (matrix.getNumberOfResidues() - 1) << "\n";
    observer.detail(text.str());
  }
  return result;
}

std::vector<OptimalFit> CodeLengthSearch::refitChosenStretches(
    const std::vector<int>& boundaries) const {
  std::vector<OptimalFit> fits;
  for (size_t k = 1; k < boundaries.size(); k++) {
    Segment stretch = inPlace(boundaries[k - 1], boundaries[k]);
    stretch.estimateFreeParameters();
    OptimalFit best;
    bestBezierFit(stretch, best);
    fits.push_back(best);
  }
  return fits;
}
