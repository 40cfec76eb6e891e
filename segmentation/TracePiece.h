#ifndef TRACEFIT_SEGMENTATION_TRACEPIECE_H
#define TRACEFIT_SEGMENTATION_TRACEPIECE_H

#include <string>
#include <vector>

#include "libvorn/Point.h"

// A run of consecutive atoms of the trace, first .. last (positions in the
// whole trace), that is fitted on its own.
class TracePiece {
 public:
  // The longest distance between consecutive C-alpha atoms still taken as
  // bonded: a trans peptide spans about 3.8 A, a cis one about 2.9 A.
  static constexpr double LONGEST_STEP = 4.3;

  TracePiece(int first, int last) : first(first), last(last) {}

  // The whole trace as one piece.
  static std::vector<TracePiece> whole(int atoms);
  // The longest runs of atoms of one chain in which each atom lies at most
  // LONGEST_STEP from the next; chains[k] names the chain of atom k. Where
  // cutBefore is given (one flag per atom), a piece also ends before every
  // atom flagged: residues the caller left out lay there.
  static std::vector<TracePiece> splitAtGaps(const std::vector<vorn::Point<double>>& positions,
                                             const std::vector<std::string>& chains,
                                             const std::vector<bool>& cutBefore = {});

  int getFirst() const { return first; }
  int getLast() const { return last; }
  int size() const { return last - first + 1; }
  // A single atom has no direction to orient and no stretch to fit.
  bool isFittable() const { return size() >= 2; }

 private:
  int first;
  int last;
};

#endif
