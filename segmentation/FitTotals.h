#ifndef TRACEFIT_SEGMENTATION_FITTOTALS_H
#define TRACEFIT_SEGMENTATION_FITTOTALS_H

#include <vector>

#include "segmentation/PieceFit.h"

// The figures of a whole run: sums over its pieces.
struct FitTotals {
  explicit FitTotals(const std::vector<PieceFit>& fits);

  int pieces = 0;
  int unfittedPieces = 0;
  // C-alpha atoms in fitted pieces.
  int fittedResidues = 0;
  // Of those, the ones whose positions the messages state: every piece's
  // first atom is the origin of its frame and costs nothing, as in a run on
  // the piece alone.
  int statedResidues = 0;
  int segments = 0;
  double nullBits = 0;
  double totalBits = 0;
  double cpuSeconds = 0;

  double nullBitsPerResidue() const { return nullBits / statedResidues; }
  double bitsPerResidue() const { return totalBits / statedResidues; }
  // Whether the curves state the whole trace in fewer bits than the null
  // model: when they do not, the structure is too short or too irregular
  // for its segmentation to say more than its atoms' positions.
  bool beatsNullModel() const { return totalBits < nullBits; }
};

#endif
