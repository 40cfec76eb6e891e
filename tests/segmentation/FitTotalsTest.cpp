#include <gtest/gtest.h>

#include <vector>

#include "segmentation/FitTotals.h"

namespace {

PieceFit fitted(int first, int last, double nullBits, double totalBits, int segments,
                double cpuSeconds) {
  PieceFit fit(TracePiece(first, last));
  fit.nullBits = nullBits;
  fit.totalBits = totalBits;
  fit.cpuSeconds = cpuSeconds;
  fit.segmentBits.assign(segments, totalBits / segments);
  return fit;
}

// A single atom carrying figures of its own, which no sum may take.
PieceFit singleAtom() {
  PieceFit single(TracePiece(4, 4));
  single.nullBits = 99;
  single.totalBits = 99;
  single.cpuSeconds = 99;
  return single;
}

struct TotalsCase {
  const char* what;
  std::vector<PieceFit> fits;
  int pieces, unfittedPieces, fittedResidues, statedResidues, segments;
  double nullBits, totalBits, cpuSeconds;
};

// No pieces sum to zero; one piece is its own total, but for its first atom,
// the origin of its frame, which is not stated; a single atom is counted as
// a piece and left out of every sum; each fitted piece keeps its own origin.
TEST(FitTotals, SumTheFittedPiecesAndCountEveryPiece) {
  const std::vector<TotalsCase> cases = {
      {"no pieces", {}, 0, 0, 0, 0, 0, 0, 0, 0},
      {"one piece", {fitted(0, 9, 400, 250, 2, 0.5)}, 1, 0, 10, 9, 2, 400, 250, 0.5},
      {"a single atom alone", {singleAtom()}, 1, 1, 0, 0, 0, 0, 0, 0},
      {"a single atom between fitted pieces",
       {fitted(0, 3, 100, 60, 1, 0.25), singleAtom(), fitted(5, 20, 500, 300, 3, 0.5)},
       3,
       1,
       4 + 16,
       3 + 15,
       4,
       600,
       360,
       0.75},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.what);
    FitTotals totals(c.fits);
    EXPECT_EQ(totals.pieces, c.pieces);
    EXPECT_EQ(totals.unfittedPieces, c.unfittedPieces);
    EXPECT_EQ(totals.fittedResidues, c.fittedResidues);
    EXPECT_EQ(totals.statedResidues, c.statedResidues);
    EXPECT_EQ(totals.segments, c.segments);
    EXPECT_EQ(totals.nullBits, c.nullBits);
    EXPECT_EQ(totals.totalBits, c.totalBits);
    EXPECT_EQ(totals.cpuSeconds, c.cpuSeconds);
  }
}

// The figures per residue are over the stated residues alone.
TEST(FitTotals, PerResidueFiguresAreOverStatedResidues) {
  FitTotals one({fitted(0, 9, 400, 250, 2, 0.5)});
  EXPECT_EQ(one.bitsPerResidue(), 250.0 / 9);
  EXPECT_EQ(one.nullBitsPerResidue(), 400.0 / 9);
  FitTotals mixed({fitted(0, 3, 100, 60, 1, 0.25), singleAtom(), fitted(5, 20, 500, 300, 3, 0.5)});
  EXPECT_EQ(mixed.bitsPerResidue(), 360.0 / 18);
}

// The curves beat the null model only in strictly fewer bits; the whole is
// judged on its sums, so a piece that loses can sit in a structure that wins.
TEST(FitTotals, BeatingTheNullModelTakesFewerBits) {
  const PieceFit wins = fitted(0, 9, 400, 250, 2, 0.5);
  const PieceFit ties = fitted(10, 13, 80, 80, 1, 0.5);
  const PieceFit loses = fitted(14, 17, 60, 75, 1, 0.5);
  EXPECT_TRUE(wins.beatsNullModel());
  EXPECT_FALSE(ties.beatsNullModel());
  EXPECT_FALSE(loses.beatsNullModel());
  EXPECT_FALSE(singleAtom().beatsNullModel());
  EXPECT_TRUE(FitTotals({wins, loses}).beatsNullModel());
  EXPECT_FALSE(FitTotals({ties, singleAtom()}).beatsNullModel());
  EXPECT_FALSE(FitTotals({loses}).beatsNullModel());
}

}  // namespace
