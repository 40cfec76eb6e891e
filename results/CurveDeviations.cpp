/*
 * Measures every fitted atom's distance to its segment's curve once, in the constructor, and keeps
 * the results in two tables. One is by trace position, each atom held once; the other is by piece
 * and segment, with a shared boundary atom in both neighbours. The queries only select deviations
 * from these tables and pass them to figuresOf.
 */
#include "results/CurveDeviations.h"

#include <algorithm>
#include <cmath>

#include "curves/BezierCurve.h"
#include "libvorn/Geometry.h"

namespace {

// The distance from the point to the nearest point of the curve between
// its ends: the stationary points inside [0, 1] and both ends are the
// candidates.
double distanceToCurve(const BezierCurve<double>& curve, const vorn::Point<double>& point) {
  using vorn::geometry::distance;
  double nearest = std::min(distance(curve.startPoint(), point), distance(curve.endPoint(), point));
  for (double t : curve.project(point)) {
    if (t > 0 && t < 1) nearest = std::min(nearest, distance(curve.getPoint(t), point));
  }
  return nearest;
}

}  // namespace

// The fits are held by reference and read again by piece(), so they must outlive this object; the
// trace is read only here.
CurveDeviations::CurveDeviations(const std::vector<TraceResidue>& trace,
                                 const std::vector<PieceFit>& fits)
    : fits(fits), atoms(trace.size()), bySegment(fits.size()) {
  for (size_t p = 0; p < fits.size(); p++) {
    const PieceFit& fit = fits[p];
    for (int s = 0; s < fit.segments(); s++) {
      const BezierCurve<double> curve(fit.controlPolygons[s]);
      std::vector<double>& deviations = bySegment[p].emplace_back();
      // Both ends are included: boundaries 0, 4, 9 give segments of 5 and 6 deviations, but only
      // 10 entries in atoms.
      for (int k = fit.boundaries[s]; k <= fit.boundaries[s + 1]; k++) {
        deviations.push_back(distanceToCurve(curve, trace[k].getPosition()));
        // A segment's first atom belongs to the segment before it, which
        // ends there, unless it opens the piece.
        if (k > fit.boundaries[s] || s == 0) atoms[k] = deviations.back();
      }
    }
  }
}

CurveDeviations::Figures CurveDeviations::segment(size_t piece, int segment) const {
  return figuresOf(bySegment[piece][segment]);
}

std::optional<CurveDeviations::Figures> CurveDeviations::piece(size_t piece) const {
  const PieceFit& fit = fits[piece];
  if (fit.segments() == 0) return std::nullopt;
  std::vector<double> deviations;
  // The dereference relies on the constructor having set every atom of the piece, hence the early
  // return for a piece without segments.
  for (int k = fit.piece.getFirst(); k <= fit.piece.getLast(); k++) deviations.push_back(*atoms[k]);
  return figuresOf(deviations);
}

CurveDeviations::Figures CurveDeviations::whole() const {
  std::vector<double> deviations;
  for (const std::optional<double>& deviation : atoms) {
    if (deviation) deviations.push_back(*deviation);
  }
  return figuresOf(deviations);
}

CurveDeviations::Figures CurveDeviations::figuresOf(const std::vector<double>& deviations) {
  Figures figures;
  figures.atoms = static_cast<int>(deviations.size());
  // Returning here avoids dividing zero by zero below.
  if (deviations.empty()) return figures;
  double squares = 0;
  for (double deviation : deviations) {
    squares += deviation * deviation;
    figures.maxDeviation = std::max(figures.maxDeviation, deviation);
  }
  // Deviations 3 and 4 give sqrt(25 / 2), about 3.54, with a maximum of 4.
  figures.rmsd = std::sqrt(squares / deviations.size());
  return figures;
}
