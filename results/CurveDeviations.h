#ifndef TRACEFIT_RESULTS_CURVEDEVIATIONS_H
#define TRACEFIT_RESULTS_CURVEDEVIATIONS_H

#include <optional>
#include <vector>

#include "results/TraceResidue.h"
#include "segmentation/PieceFit.h"

// How far the atoms lie from the curves fitted to them, in Angstrom: figures
// that, unlike the bits per residue, do not grow or shrink with the size of
// the structure. An atom's deviation is its distance to the nearest point of
// its segment's curve, between the curve's ends.
class CurveDeviations {
 public:
  // The root mean square and the largest of a set of deviations; both 0 for
  // an empty set, which `atoms` tells apart.
  struct Figures {
    int atoms = 0;
    double rmsd = 0;
    double maxDeviation = 0;
  };

  CurveDeviations(const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits);

  // The deviation of the atom at a position of the whole trace from the
  // segment that ends at it or runs over it (a piece's first atom: from the
  // piece's first segment); none in an unfitted piece.
  std::optional<double> atom(int index) const { return atoms[index]; }
  // Over every atom a segment runs over, both its ends included.
  Figures segment(size_t piece, int segment) const;
  // Over every atom of a piece, each once; none for an unfitted piece.
  std::optional<Figures> piece(size_t piece) const;
  // Over every atom of every fitted piece, each once.
  Figures whole() const;

  static Figures figuresOf(const std::vector<double>& deviations);

 private:
  const std::vector<PieceFit>& fits;
  std::vector<std::optional<double>> atoms;
  // Per piece, per segment: the deviations of the atoms it runs over.
  std::vector<std::vector<std::vector<double>>> bySegment;
};

#endif
