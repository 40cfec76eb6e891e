#include "segmentation/CodeLengthSearch.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

CodeLengthSearch::CodeLengthSearch(const Coordinates& coordinates, const FitOptions& options,
                                   double volume)
    : coordinates(coordinates), options(options), volume(volume) {}

CodeLengthMatrix CodeLengthSearch::emptyMatrix(bool bezier) const {
  const int residues = static_cast<int>(coordinates.size());
  // The linear model prices every stretch; the Bezier models only the short
  // ones.
  return CodeLengthMatrix(residues, bezier ? MAXIMUM_STRETCH : residues);
}

Segment CodeLengthSearch::segment(unsigned start, unsigned end) const {
  if (end < start) {
    failVerbatim(
        "Index of segment's end point is less than the index "
        " of the segment's start point...\n");
  }
  Coordinates stretch(coordinates.begin() + start, coordinates.begin() + end + 1);
  return Segment(std::move(stretch), options, volume);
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
    for (int j = i + 1; j < residues; j++) {
      observer.detail("Segment: " + std::to_string(i) + " " + std::to_string(j) + "\n");
      Segment stretch = segment(i, j);
      if (stretch.fitLinear())
        matrix.set(i, j, stretch.getLinearFit());
      else
        matrix.setUnpriced(i, j);
    }
  }
}

void CodeLengthSearch::fillBezierRow(CodeLengthMatrix& matrix, int i, FitObserver& observer) const {
  for (int j = i + 1; j <= matrix.lastEnd(i); j++) {
    Segment stretch = segment(i, j);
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
  for (int i = 0; i < matrix.getNumberOfResidues(); i++) fillBezierRow(matrix, i, observer);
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

// shortest[j] is the shortest message for residues 0 .. j, as the dynamic
// programme computes it. Within a column the shortest stretches come first,
// as they are the quickest to fit and usually set a tight total. A stretch
// whose best fit is abandoned keeps the best of its completed fits, which
// is then either its exact length or a total beyond the best one, or is
// left unpriced; either way the dynamic programme never chooses it.
void CodeLengthSearch::fillForSegmentation(CodeLengthMatrix& matrix) const {
  const int residues = matrix.getNumberOfResidues();
  std::vector<double> shortest(residues, 0.0);
  for (int j = 1; j < residues; j++) {
    double bestTotal = std::numeric_limits<double>::infinity();
    int firstStart = std::max(0, j - matrix.getSpan() + 1);
    for (int i = j - 1; i >= firstStart; i--) {
      Segment stretch = segment(i, j);
      stretch.estimateFreeParameters();
      OptimalFit best;
      if (!bestBezierFit(stretch, best, abandonmentLength(bestTotal, shortest[i]))) {
        matrix.setUnpriced(i, j);
        continue;
      }
      matrix.set(i, j, best.getMessageLength());
      double total = best.getMessageLength() + shortest[i];
      if (total < bestTotal) bestTotal = total;
    }
    shortest[j] = bestTotal;
  }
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
    Segment stretch = segment(boundaries[k - 1], boundaries[k]);
    stretch.estimateFreeParameters();
    OptimalFit best;
    bestBezierFit(stretch, best);
    fits.push_back(best);
  }
  return fits;
}
