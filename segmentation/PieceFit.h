#ifndef TRACEFIT_SEGMENTATION_PIECEFIT_H
#define TRACEFIT_SEGMENTATION_PIECEFIT_H

#include <vector>

#include "libvorn/Point.h"
#include "segmentation/TracePiece.h"

// The fit of one piece of the trace, in the terms its results are written
// in: positions in the whole trace and points in the frame of the file.
struct PieceFit {
  explicit PieceFit(const TracePiece& piece) : piece(piece) {}

  TracePiece piece;
  // Unfitted pieces (a single atom) keep every figure at 0 and no segments.
  double boundingBoxVolume = 0;
  double nullBits = 0;
  double totalBits = 0;
  double cpuSeconds = 0;
  // The segment ends, as positions in the whole trace: segment s runs from
  // boundaries[s] to boundaries[s + 1].
  std::vector<int> boundaries;
  std::vector<double> segmentBits;
  // Every control point of each segment's curve, end points included.
  std::vector<std::vector<vorn::Point<double>>> controlPolygons;

  // Whether the curves state the piece in fewer bits than the null model;
  // false for an unfitted piece, which states nothing.
  bool beatsNullModel() const { return totalBits < nullBits; }
  int segments() const { return static_cast<int>(segmentBits.size()); }
  // Residues whose positions the message states: all but the first, which
  // is the origin of the piece's frame.
  int statedResidues() const { return piece.isFittable() ? piece.size() - 1 : 0; }
};

#endif
