#ifndef TRACEFIT_LIBVORN_POLYMERCHAIN_H
#define TRACEFIT_LIBVORN_POLYMERCHAIN_H

#include <cstddef>
#include <vector>

namespace vorn {

class Residue;

// The residues of one chain in file order, as the polymer rule weighs them,
// and which of them it takes. A residue is taken when it is
// - STANDARD: taken by the standard rule, so already part of the chain;
// - AMINO_ACID: known as an amino acid (by a residue table or the file's own
//   chemical components) and holding a C-alpha atom;
// - CANDIDATE: otherwise unknown, holding N, C-alpha and C atoms, with its
//   C-alpha within LONGEST_STEP of the C-alpha of the nearest taken residue
//   that has one, before or after it. Taking one candidate can bring its
//   neighbour within reach, so the test repeats until nothing changes. In a
//   chain where nothing else is taken, two consecutive candidates bonded to
//   each other start it.
// Positions are those of the atoms the residue holds, first locations.
class PolymerChain {
 public:
  enum class Standing { STANDARD, AMINO_ACID, CANDIDATE };

  // The longest step between consecutive C-alpha atoms of a chain without a
  // break, as the split into gap-free pieces measures it.
  static constexpr double LONGEST_STEP = 4.3;

  void add(const Residue& residue, Standing standing);
  // Whether each residue added, in order, is taken.
  std::vector<bool> taken() const;

 private:
  struct Link {
    Standing standing;
    bool hasBackbone;
    bool hasCAlpha;
    double x, y, z;
  };
  // The nearest taken residue with a C-alpha before (step -1) or after
  // (step 1) the one at the index, or -1.
  long nearestTaken(const std::vector<bool>& taken, std::size_t index, long step) const;
  bool withinStep(std::size_t first, std::size_t second) const;

  std::vector<Link> _links;
};

}  // namespace vorn

#endif
