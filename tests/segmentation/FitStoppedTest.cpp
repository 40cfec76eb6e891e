// A fit asked to stop stops between columns, on one thread or several, and a
// hook that never asks leaves every fit as it is without one.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "helpers/RandomWalk.h"
#include "segmentation/FitStopped.h"
#include "segmentation/PieceFitter.h"
#include "segmentation/TracePiece.h"

namespace {

using vorn::Point;

FitOptions degreeThree() {
  FitOptions fitting;
  fitting.controlPoints = {0, 1, 2};
  fitting.controlString = "012";
  fitting.maxDegree = 3;
  return fitting;
}

void expectSameFit(const PieceFit& expected, const PieceFit& actual) {
  EXPECT_EQ(expected.totalBits, actual.totalBits);
  EXPECT_EQ(expected.nullBits, actual.nullBits);
  EXPECT_EQ(expected.boundaries, actual.boundaries);
  EXPECT_EQ(expected.segmentBits, actual.segmentBits);
  EXPECT_EQ(expected.controlPolygons, actual.controlPolygons);
}

struct Sharing {
  int threads;
  bool split;
};

// One piece on one thread, its stretches shared out, and pieces fitted side
// by side.
const Sharing SHARINGS[] = {{1, false}, {3, false}, {4, true}};

std::vector<TracePiece> piecesOf(int atoms, bool split) {
  if (!split) return {TracePiece(0, atoms - 1)};
  return {TracePiece(0, atoms / 2 - 1), TracePiece(atoms / 2, atoms - 1)};
}

TEST(FitStopped, AHookThatNeverStopsChangesNoFit) {
  const std::vector<Point<double>> points = testing_support::randomWalk(300, 3);
  for (const Sharing& sharing : SHARINGS) {
    SCOPED_TRACE(testing::Message() << sharing.threads << " threads, split " << sharing.split);
    std::vector<TracePiece> pieces = piecesOf(300, sharing.split);
    std::vector<PieceFit> expected = PieceFitter(degreeThree(), points).fitAll(pieces, 1);
    std::atomic<int> asked{0};
    FitOptions watched = degreeThree();
    watched.stopRequested = [&asked] {
      asked++;
      return false;
    };
    std::vector<PieceFit> actual = PieceFitter(watched, points).fitAll(pieces, sharing.threads);
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t k = 0; k < expected.size(); k++) expectSameFit(expected[k], actual[k]);
    // Once before every column but the first of each piece.
    EXPECT_EQ(asked.load(), 300 - static_cast<int>(pieces.size()));
  }
}

TEST(FitStopped, AFitAskedToStopEndsBeforeItsNextColumn) {
  const std::vector<Point<double>> points = testing_support::randomWalk(400, 8);
  for (const Sharing& sharing : SHARINGS) {
    SCOPED_TRACE(testing::Message() << sharing.threads << " threads, split " << sharing.split);
    std::atomic<int> asked{0};
    FitOptions watched = degreeThree();
    watched.stopRequested = [&asked] { return ++asked > 50; };
    PieceFitter fitter(watched, points);
    EXPECT_THROW(fitter.fitAll(piecesOf(400, sharing.split), sharing.threads), FitStopped);
    // Every thread gives up at its next column: none fits on to the end.
    EXPECT_LE(asked.load(), 51 + sharing.threads);
  }
}

}  // namespace
