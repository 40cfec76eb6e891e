/*
 * Streams a finished fit as a text report: the run's head, then for a split run the totals, then
 * each piece in trace order. The piece loop carries one running segment number from piece to
 * piece, which is how rows stay uniquely numbered over the whole report. Residue indices from the
 * fits are looked up in the trace to label pieces and rows, so both must come from the same run.
 * The object keeps references only, and its arguments must outlive it.
 */
#include "results/FitReport.h"

#include "results/ReportRows.h"
#include "segmentation/FitTotals.h"

FitReport::FitReport(const Parameters& parameters, const InputFacts& input,
                     const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits)
    : parameters(parameters), input(input), trace(trace), fits(fits) {
  // Whether this is filled decides later if deviation lines appear, both in the totals and in each
  // piece.
  if (parameters.split) deviations.emplace(trace, fits);
}

// Chain, a space, then number and insertion code run together: chain "A", number "52" and code "B"
// give "A 52B".
std::string FitReport::label(int index) const {
  const TraceResidue& residue = trace[index];
  return residue.getChain() + " " + residue.getNumber() + residue.getInsertionCode();
}

void FitReport::write(std::ostream& report) const {
  writeRunHead(report, parameters, input, trace.size());
  writeBody(report);
}

void FitReport::writeBody(std::ostream& report) const {
  if (parameters.split) writeTotals(report);
  int segments = 0;
  for (size_t k = 0; k < fits.size(); k++) {
    if (parameters.split) writePieceLine(report, static_cast<int>(k + 1), fits[k]);
    // A piece that is not fittable leaves the count as it was. With pieces of 3 segments, a single
    // residue and 2 segments, the rows are numbered 1 to 3 and then 4 to 5.
    if (fits[k].piece.isFittable()) segments = writePiece(report, k, segments);
  }
}

void FitReport::writeRunHead(std::ostream& report, const Parameters& parameters,
                             const InputFacts& input, size_t residues) {
  report << "Using structure file: " << parameters.pdbFile << "\n";
  // Only a run that chose them says which model and chains it fitted.
  if (parameters.choosesModelOrChains()) {
    report << "Model: " << input.model << "\n";
    report << "Chains:";
    for (const std::string& chain : input.chains) report << " " << chain;
    report << "\n";
  }
  report << "Number of residues: " << residues << "\n";
  // Tests whether a threshold was given, not its value, so a threshold of 0 still gets its line.
  if (parameters.minPlddt) {
    const size_t stretches = input.lowConfidence.size();
    const int leftOut = input.lowConfidenceResidues();
    report << "Left out for a confidence below " << *parameters.minPlddt << ": " << leftOut
           << (leftOut == 1 ? " residue" : " residues") << " in " << stretches
           << (stretches == 1 ? " stretch" : " stretches") << " (" << input.confidenceSource
           << ")\n";
  }
  // The choice rests on how many control point entries the parameters hold, not on the degrees
  // found in the fitted segments.
  if (parameters.controlPoints.size() >= 2)
    report << "Doing a BEZIER segmentation ...\n\n";
  else
    report << "Doing a LINEAR segmentation ...\n\n";
}

void FitReport::writeTotals(std::ostream& report) const {
  FitTotals totals(fits);
  report << "Pieces: " << totals.pieces << " (" << totals.unfittedPieces
         << " of a single residue, not fitted)\n";
  report << "Residues fitted: " << totals.fittedResidues << "\n\n";
  report << "Null Model Fit: " << totals.nullBits << " bits.\n";
  report << "Bits per residue: " << totals.nullBitsPerResidue() << "\n\n";
  report << "Bezier model fit: " << totals.totalBits << " bits.\n";
  report << "Bits per residue: " << totals.bitsPerResidue() << "\n\n";
  report << "# of segments: " << totals.segments << "\n\n";
  if (deviations) writeDeviations(report, deviations->whole());
  report << "CPU time used: " << totals.cpuSeconds << " secs.\n\n";
}

void FitReport::writePieceLine(std::ostream& report, int number, const PieceFit& fit) const {
  const TracePiece& piece = fit.piece;
  report << "Piece " << number << ": " << label(piece.getFirst());
  if (piece.isFittable()) {
    report << " - " << label(piece.getLast()) << " (" << piece.size() << " residues)\n";
  } else {
    report << " (1 residue): not fitted\n\n";
  }
}

void FitReport::writeDeviations(std::ostream& report,
                                const CurveDeviations::Figures& figures) const {
  report << "RMS deviation from the curves: " << figures.rmsd << " A.\n";
  report << "Largest deviation: " << figures.maxDeviation << " A.\n\n";
}

int FitReport::writePiece(std::ostream& report, size_t piece, int segmentsBefore) const {
  const PieceFit& fit = fits[piece];
  // Both bits-per-residue figures of the piece divide by this count, so they stay comparable with
  // each other.
  int stated = fit.statedResidues();
  report << "Bounding box volume: " << fit.boundingBoxVolume << "\n";
  report << "Null Model Fit: " << fit.nullBits << " bits.\n";
  report << "Bits per residue: " << fit.nullBits / stated << "\n\n";
  report << "Bezier model fit: " << fit.totalBits << " bits.\n";
  report << "Bits per residue: " << fit.totalBits / stated << "\n\n";
  report << "# of segments: " << fit.segments() << "\n\n";
  // Called for fittable pieces only, which is what the dereference of the piece's figures relies
  // on.
  if (deviations) writeDeviations(report, *deviations->piece(piece));
  report << "CPU time used: " << fit.cpuSeconds << " secs.\n\n";
  ReportRows::writeHead(report);
  int segment = segmentsBefore;
  for (int s = 0; s < fit.segments(); s++) {
    // Neighbouring segments share their boundary residue, and both ends are counted. Boundaries 0,
    // 10, 25 give rows of 11 and 16 residues, 27 in sum for 26 residues.
    int start = fit.boundaries[s];
    int end = fit.boundaries[s + 1];
    ReportRows::writeRow(report, ++segment, label(start), label(end), end - start + 1,
                         fit.segmentBits[s], fit.controlPolygons[s]);
  }
  // Handed back so that the next piece continues from here.
  return segment;
}
