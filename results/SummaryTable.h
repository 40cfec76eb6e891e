#ifndef TRACEFIT_RESULTS_SUMMARYTABLE_H
#define TRACEFIT_RESULTS_SUMMARYTABLE_H

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "results/CurveDeviations.h"
#include "results/InputFacts.h"
#include "segmentation/PieceFit.h"

// One input of a run of several structures: its figures when fitted, and
// how it ended.
struct SummaryRow {
  // The input as given; a member of a tar archive as "ARCHIVE.tar:member".
  std::string path;
  // "ok", "refused" (read but not fitted: no chain asked for, too short a
  // trace, ...), "failed" (unreadable or damaged, or its outputs could not
  // be written) or "missing" (no such file).
  std::string status;
  // Why an input was not fitted, as its one-line error says it.
  std::string message;
  // Where its outputs are: their path under the output folder, without the
  // file names' endings.
  std::string output;

  // Set for a fitted input only.
  bool fitted = false;
  InputFacts input;
  std::vector<PieceFit> fits;
  // How far its fitted atoms lie from their curves.
  CurveDeviations::Figures deviations;
  // One row of cells per segment, as segmentColumns() names them, all but
  // the output's.
  std::vector<std::vector<std::string>> segments;
};

// The table of a run of several structures: tab-separated text with a header
// line and one row per input, in input order. The figures are written as in
// the JSON result (the shortest text that reads back to the same number);
// a backslash, tab, carriage return or line feed inside a value is written
// as \\, \t, \r or \n, so that every row is one line.
class SummaryTable {
 public:
  static void write(std::ostream& out, const std::vector<SummaryRow>& rows);
  // The table of every fitted input's segments, in input order: its path,
  // and each segment's piece, number (on across pieces), first and last
  // residue, residues, degree and bits, as the JSON result states them,
  // where its outputs are (inputs of one name are told apart by it), and
  // the root mean square and largest deviation of its atoms from its curve.
  // Columns added later come last, so that readers by position keep working.
  static void writeSegments(std::ostream& out, const std::vector<SummaryRow>& rows);
  // The segment rows of an input from its JSON result's pieces.
  static std::vector<std::vector<std::string>> segmentRowsOf(const std::string& path,
                                                             const nlohmann::ordered_json& pieces);

  // The headers' column names.
  static const std::vector<std::string>& columns();
  static const std::vector<std::string>& segmentColumns();

 private:
  static std::vector<std::string> cells(const SummaryRow& row);
  static void writeLine(std::ostream& out, const std::vector<std::string>& cells);
  static std::string escaped(const std::string& value);
};

#endif
