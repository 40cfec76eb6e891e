#ifndef TRACEFIT_RESULTS_FITREPORT_H
#define TRACEFIT_RESULTS_FITREPORT_H

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "results/CurveDeviations.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"
#include "results/TraceResidue.h"
#include "segmentation/PieceFit.h"

// The report of a run fitted piece by piece. A run of one piece (without
// --split) writes it exactly as the classic run does; a split run writes
// the totals first, then each piece's head and segment rows in turn, its
// segments numbered on across pieces, and states after the bits of the
// whole and of each piece how far the atoms lie from their curves.
class FitReport {
 public:
  FitReport(const Parameters& parameters, const InputFacts& input,
            const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits);

  void write(std::ostream& report) const;
  // All that follows the head.
  void writeBody(std::ostream& report) const;

  // The head every report starts with: the structure file, the model and
  // chains when the run chose them, the number of residues and the kind of
  // segmentation.
  static void writeRunHead(std::ostream& report, const Parameters& parameters,
                           const InputFacts& input, size_t residues);

 private:
  void writeTotals(std::ostream& report) const;
  void writePieceLine(std::ostream& report, int number, const PieceFit& fit) const;
  // The piece's figures and table; returns the number of its last segment.
  int writePiece(std::ostream& report, size_t piece, int segmentsBefore) const;
  void writeDeviations(std::ostream& report, const CurveDeviations::Figures& figures) const;
  std::string label(int index) const;

  const Parameters& parameters;
  const InputFacts& input;
  const std::vector<TraceResidue>& trace;
  const std::vector<PieceFit>& fits;
  // Only for a split run: a run of one piece keeps the classic lines.
  std::optional<CurveDeviations> deviations;
};

#endif
