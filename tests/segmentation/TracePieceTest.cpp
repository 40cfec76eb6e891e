/*
 * Checks how TracePiece::splitAtGaps divides a chain at the caller's cut flags, comparing each
 * piece's first and last atom index, both inclusive.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "segmentation/TracePiece.h"

namespace {

using Ends = std::vector<std::pair<int, int>>;

Ends endsOf(const std::vector<TracePiece>& pieces) {
  Ends ends;
  for (const TracePiece& piece : pieces) ends.emplace_back(piece.getFirst(), piece.getLast());
  return ends;
}

// Six atoms of one chain 3.8 A apart: no gap by distance, so every cut is
// the caller's.
TEST(TracePiece, CutsBeforeFlaggedAtomsWhereNoGapIs) {
  std::vector<vorn::Point<double>> positions;
  for (int k = 0; k < 6; k++) positions.emplace_back(3.8 * k, 0, 0);
  const std::vector<std::string> chains(6, "A");
  struct Case {
    std::vector<bool> cuts;
    Ends pieces;
  };
  // An empty flag list means no cuts. A flag at k starts a new piece at atom k, so a flag on atom
  // 0 adds nothing, while flags on 4 and 5 leave two pieces of one atom each.
  const std::vector<Case> cases = {
      {{}, {{0, 5}}},
      {{false, false, false, false, false, false}, {{0, 5}}},
      {{false, false, true, false, false, false}, {{0, 1}, {2, 5}}},
      {{true, false, false, false, true, true}, {{0, 3}, {4, 4}, {5, 5}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(endsOf(TracePiece::splitAtGaps(positions, chains, c.cuts)), c.pieces);
  }
}

}  // namespace
