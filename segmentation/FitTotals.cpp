/*
 * Sums the fits of a run's pieces into its totals in one pass.
 */
#include "segmentation/FitTotals.h"

FitTotals::FitTotals(const std::vector<PieceFit>& fits) {
  for (const PieceFit& fit : fits) {
    pieces++;
    // An unfittable piece still counts in pieces, but adds no residues, segments, bits or CPU
    // time.
    if (!fit.piece.isFittable()) {
      unfittedPieces++;
      continue;
    }
    fittedResidues += fit.piece.size();
    statedResidues += fit.statedResidues();
    segments += fit.segments();
    nullBits += fit.nullBits;
    totalBits += fit.totalBits;
    cpuSeconds += fit.cpuSeconds;
  }
}
