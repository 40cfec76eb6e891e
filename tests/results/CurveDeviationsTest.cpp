// How far the atoms lie from their curves, on a made-up fit whose figures
// can be worked out by hand: straight segments and a parabola whose apex is
// the nearest point to the atom above it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "results/CurveDeviations.h"

namespace {

using vorn::Point;

// Piece 1 (atoms 0-4): a line from atom 0 to atom 2, with atom 1 three
// away, then a line that starts two short of atom 2 and runs to atom 4, with
// atom 3 four away. Piece 2 (atoms 5-7): a parabola with atom 6 two above
// its apex. Piece 3: atom 8 alone.
struct MadeUpFit {
  std::vector<TraceResidue> trace;
  std::vector<PieceFit> fits;

  MadeUpFit() {
    const std::vector<Point<double>> atoms = {{0, 0, 0},  {2, 3, 0},  {4, 0, 0},
                                              {0, 4, 0},  {4, 8, 0},  {10, 0, 0},
                                              {11, 3, 0}, {12, 0, 0}, {20, 0, 0}};
    for (size_t k = 0; k < atoms.size(); k++) {
      trace.emplace_back("A", std::to_string(k + 1), "GLY", atoms[k]);
    }
    PieceFit lines(TracePiece(0, 4));
    lines.boundaries = {0, 2, 4};
    lines.segmentBits = {10, 10};
    lines.controlPolygons = {{atoms[0], atoms[2]}, {{4, 2, 0}, atoms[4]}};
    PieceFit parabola(TracePiece(5, 7));
    parabola.boundaries = {5, 7};
    parabola.segmentBits = {10};
    parabola.controlPolygons = {{atoms[5], {11, 2, 0}, atoms[7]}};
    fits = {lines, parabola, PieceFit(TracePiece(8, 8))};
  }
};

void expectFigures(const CurveDeviations::Figures& figures, int atoms, double squares,
                   double largest) {
  EXPECT_EQ(figures.atoms, atoms);
  EXPECT_NEAR(figures.rmsd, std::sqrt(squares / atoms), 1e-12);
  EXPECT_NEAR(figures.maxDeviation, largest, 1e-12);
}

// A shared atom belongs to the segment that ends at it: atom 2 lies on the
// first line and two from the start of the second.
TEST(CurveDeviations, EachAtomTakesTheSegmentEndingAtIt) {
  MadeUpFit fit;
  CurveDeviations deviations(fit.trace, fit.fits);
  const std::vector<double> expected = {0, 3, 0, 4, 0, 0, 2, 0};
  for (size_t k = 0; k < expected.size(); k++) {
    ASSERT_TRUE(deviations.atom(k)) << k;
    EXPECT_NEAR(*deviations.atom(k), expected[k], 1e-12) << k;
  }
  EXPECT_FALSE(deviations.atom(8));
}

// A segment counts every atom it runs over, both ends; a piece and the
// whole count each atom once; an unfitted piece has no figures.
TEST(CurveDeviations, FiguresOfSegmentsPiecesAndTheWhole) {
  MadeUpFit fit;
  CurveDeviations deviations(fit.trace, fit.fits);
  expectFigures(deviations.segment(0, 0), 3, 9, 3);
  expectFigures(deviations.segment(0, 1), 3, 4 + 16, 4);
  expectFigures(deviations.segment(1, 0), 3, 4, 2);
  expectFigures(*deviations.piece(0), 5, 9 + 16, 4);
  expectFigures(*deviations.piece(1), 3, 4, 2);
  EXPECT_FALSE(deviations.piece(2));
  expectFigures(deviations.whole(), 8, 9 + 16 + 4, 4);
}

TEST(CurveDeviations, NoDeviationsGiveZeroFigures) {
  const CurveDeviations::Figures none = CurveDeviations::figuresOf({});
  EXPECT_EQ(none.atoms, 0);
  EXPECT_EQ(none.rmsd, 0);
  EXPECT_EQ(none.maxDeviation, 0);
}

}  // namespace
