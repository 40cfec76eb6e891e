/*
 * Cuts a trace into runs of consecutive atoms in one forward scan, so the pieces cover each atom
 * once, in order.
 */
#include "segmentation/TracePiece.h"

std::vector<TracePiece> TracePiece::whole(int atoms) { return {TracePiece(0, atoms - 1)}; }

std::vector<TracePiece> TracePiece::splitAtGaps(const std::vector<vorn::Point<double>>& positions,
                                                const std::vector<std::string>& chains,
                                                const std::vector<bool>& cutBefore) {
  std::vector<TracePiece> pieces;
  int count = static_cast<int>(positions.size());
  int first = 0;
  // Runs one past the last atom: k == count never joins, which closes the final piece, and testing
  // k < count first keeps the indexing in range.
  for (int k = 1; k <= count; k++) {
    bool joined = k < count && chains[k] == chains[k - 1] && (cutBefore.empty() || !cutBefore[k]) &&
                  (positions[k] - positions[k - 1]).positionVector().l2Norm() <= LONGEST_STEP;
    if (joined) continue;
    if (count > 0) pieces.emplace_back(first, k - 1);
    first = k;
  }
  return pieces;
}
