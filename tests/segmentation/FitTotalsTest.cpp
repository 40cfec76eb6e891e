#include "segmentation/FitTotals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PieceFit fitted(int first, int last, double nullBits, double totalBits,
                int segments, double cpuSeconds) {
  PieceFit fit(TracePiece(first, last));
  fit.nullBits = nullBits;
  fit.totalBits = totalBits;
  fit.cpuSeconds = cpuSeconds;
  fit.segmentBits.assign(segments, totalBits / segments);
  return fit;
}

TEST(FitTotals, NoPiecesSumToZero) {
  FitTotals totals({});
  EXPECT_EQ(totals.pieces, 0);
  EXPECT_EQ(totals.unfittedPieces, 0);
  EXPECT_EQ(totals.fittedResidues, 0);
  EXPECT_EQ(totals.statedResidues, 0);
  EXPECT_EQ(totals.segments, 0);
  EXPECT_EQ(totals.nullBits, 0);
  EXPECT_EQ(totals.totalBits, 0);
  EXPECT_EQ(totals.cpuSeconds, 0);
}

// One piece: the totals are its own figures, and its first atom, the origin
// of its frame, is not stated.
TEST(FitTotals, OnePieceIsItsOwnTotal) {
  FitTotals totals({fitted(0, 9, 400, 250, 2, 0.5)});
  EXPECT_EQ(totals.pieces, 1);
  EXPECT_EQ(totals.unfittedPieces, 0);
  EXPECT_EQ(totals.fittedResidues, 10);
  EXPECT_EQ(totals.statedResidues, 9);
  EXPECT_EQ(totals.segments, 2);
  EXPECT_EQ(totals.nullBits, 400);
  EXPECT_EQ(totals.totalBits, 250);
  EXPECT_EQ(totals.cpuSeconds, 0.5);
  EXPECT_EQ(totals.bitsPerResidue(), 250.0 / 9);
  EXPECT_EQ(totals.nullBitsPerResidue(), 400.0 / 9);
}

// A single atom is counted as a piece and left out of every sum, whatever
// figures it carries.
TEST(FitTotals, SingleAtomPiecesAreCountedButNotSummed) {
  PieceFit single(TracePiece(4, 4));
  single.nullBits = 99;
  single.totalBits = 99;
  single.cpuSeconds = 99;
  FitTotals alone({single});
  EXPECT_EQ(alone.pieces, 1);
  EXPECT_EQ(alone.unfittedPieces, 1);
  EXPECT_EQ(alone.fittedResidues, 0);
  EXPECT_EQ(alone.statedResidues, 0);
  EXPECT_EQ(alone.totalBits, 0);
  EXPECT_EQ(alone.cpuSeconds, 0);

  FitTotals mixed({fitted(0, 3, 100, 60, 1, 0.25), single,
                   fitted(5, 20, 500, 300, 3, 0.5)});
  EXPECT_EQ(mixed.pieces, 3);
  EXPECT_EQ(mixed.unfittedPieces, 1);
  EXPECT_EQ(mixed.fittedResidues, 4 + 16);
  // Each piece keeps its own origin: one atom fewer a fitted piece.
  EXPECT_EQ(mixed.statedResidues, 3 + 15);
  EXPECT_EQ(mixed.segments, 4);
  EXPECT_EQ(mixed.nullBits, 600);
  EXPECT_EQ(mixed.totalBits, 360);
  EXPECT_EQ(mixed.cpuSeconds, 0.75);
  EXPECT_EQ(mixed.bitsPerResidue(), 360.0 / 18);
}

} // namespace
