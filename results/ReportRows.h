#ifndef TRACEFIT_RESULTS_REPORTROWS_H
#define TRACEFIT_RESULTS_REPORTROWS_H

#include <ostream>
#include <string>
#include <vector>

#include "libvorn/Point.h"

// The fixed-width layout of the report's segment table, shared by the
// classic run and the run fitted piece by piece.
class ReportRows {
 public:
  // The table's head line.
  static void writeHead(std::ostream& report);
  // One segment: number, first and last residue ("A 12"), residue count and
  // message length, then the control points: the first and the first
  // intermediate one on the row's line, the last one (its parenthesis in
  // column 85) and the second intermediate one on the next, then an empty
  // line.
  static void writeRow(std::ostream& report, int segment, const std::string& from,
                       const std::string& to, int residues, double messageLength,
                       const std::vector<vorn::Point<double>>& polygon);
};

#endif
