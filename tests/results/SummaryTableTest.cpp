// The tables of a run of several structures, written for rows made up by
// hand: one line per input under a fixed header, the figures of a fitted
// input as the JSON result writes them, empty figures for one that was not
// fitted, every segment of every fitted input in input order, and no value
// able to break a line or a column.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "results/SummaryTable.h"

namespace {

using nlohmann::ordered_json;

const std::string HEADER =
    "path\tformat\tmodel\tchains\tresidues\tpieces\tsegments\tdegree1\tdegree2\tdegree3\t"
    "null_bits_per_residue\tbits_per_residue\tcpu_seconds\tstatus\tmessage\toutput\trmsd\t"
    "max_deviation\n";
const std::string NO_FIGURES = "\t\t\t\t\t\t\t\t\t\t\t\t";

// A fitted piece of the given atoms whose segments have the given degrees.
PieceFit pieceOf(int first, int last, std::vector<int> degrees, double nullBits, double totalBits) {
  PieceFit fit{TracePiece(first, last)};
  fit.nullBits = nullBits;
  fit.totalBits = totalBits;
  fit.cpuSeconds = 0.125;
  for (int degree : degrees) {
    fit.controlPolygons.emplace_back(degree + 1);
    fit.segmentBits.push_back(totalBits / degrees.size());
  }
  return fit;
}

SummaryRow rowOf(const std::string& path, const std::string& status, const std::string& message) {
  SummaryRow row;
  row.path = path;
  row.status = status;
  row.message = message;
  return row;
}

SummaryRow fittedRow(const std::string& path, std::vector<std::string> chains) {
  SummaryRow row = rowOf(path, "ok", "");
  row.output = "out/" + path;
  row.fitted = true;
  row.input.model = "2";
  row.input.chains = std::move(chains);
  return row;
}

std::string tableOf(const std::vector<SummaryRow>& rows) {
  std::ostringstream out;
  SummaryTable::write(out, rows);
  return out.str();
}

// Two fitted pieces of 5 and 7 atoms with a single atom between, segments of
// every degree: the figures sum over the fitted pieces, the single atom
// counts as a piece, and the numbers are written as JSON writes them; the
// deviations come last, after the output.
TEST(SummaryTable, FittedRowSumsItsPieces) {
  SummaryRow row = fittedRow("a.pdb", {"A", "B"});
  row.fits = {pieceOf(0, 4, {1, 3}, 100, 60), PieceFit{TracePiece(5, 5)},
              pieceOf(6, 12, {1, 1, 2}, 140, 90.5)};
  row.deviations = {12, 0.1, 1.25};
  EXPECT_EQ(tableOf({row}),
            HEADER +
                "a.pdb\tpdb\t2\tA,B\t12\t3\t5\t3\t1\t1\t24.0\t15.05\t0.25\tok\t\tout/"
                "a.pdb\t0.1\t1.25\n");
}

// An input that was not fitted keeps its path, status and reason and leaves
// every figure empty, whatever its row holds; a blank chain is an empty cell;
// deviations of no atom are empty cells too.
TEST(SummaryTable, RowsOfEveryEnding) {
  SummaryRow blank = fittedRow("b.cif", {""});
  blank.input.format = vorn::StructureFormat::MMCIF;
  blank.input.model = "";
  blank.fits = {pieceOf(0, 2, {2}, 20, 10)};
  SummaryRow refused = rowOf("c.pdb", "refused", "No chain C in the model");
  refused.fits = blank.fits;
  refused.deviations = {3, 0.5, 1};
  EXPECT_EQ(tableOf({blank, refused, rowOf("d.pdb", "failed", "Not a structure file"),
                     rowOf("e.pdb", "missing", "No such file")}),
            HEADER +
                "b.cif\tmmcif\t1\t\t3\t1\t1\t0\t1\t0\t10.0\t5.0\t0.125\tok\t\tout/b.cif\t\t\n" +
                "c.pdb" + NO_FIGURES + "\trefused\tNo chain C in the model\t\t\t\n" + "d.pdb" +
                NO_FIGURES + "\tfailed\tNot a structure file\t\t\t\n" + "e.pdb" + NO_FIGURES +
                "\tmissing\tNo such file\t\t\t\n");
}

// A backslash, tab, carriage return or line feed in any value is written as
// its two-character escape, so that each input stays one line of columns.
TEST(SummaryTable, EscapesWhatWouldBreakALineOrAColumn) {
  struct Case {
    std::string value, written;
  };
  const std::vector<Case> cases = {{"plain text", "plain text"},
                                   {"tab\there", "tab\\there"},
                                   {"two\nlines", "two\\nlines"},
                                   {"dos\r\n", "dos\\r\\n"},
                                   {"C:\\data\\x.pdb", "C:\\\\data\\\\x.pdb"},
                                   {"\\n as text", "\\\\n as text"}};
  for (const Case& c : cases) {
    EXPECT_EQ(tableOf({rowOf(c.value, "failed", c.value)}),
              HEADER + c.written + NO_FIGURES + "\tfailed\t" + c.written + "\t\t\t\n")
        << c.value;
  }
}

// The pieces of a JSON result as its writer lays them out, each segment's
// ends named by chain, number and insertion code.
ordered_json piecesWith(const std::vector<std::vector<std::string>>& segmentsOfPieces) {
  ordered_json pieces = ordered_json::array();
  int number = 0;
  for (size_t p = 0; p < segmentsOfPieces.size(); p++) {
    ordered_json segments = ordered_json::array();
    for (const std::string& end : segmentsOfPieces[p]) {
      segments.push_back({{"number", ++number},
                          {"start", {{"chain", "A"}, {"number", 1}, {"icode", ""}}},
                          {"end", {{"chain", "B"}, {"number", -3}, {"icode", end}}},
                          {"residues", 9},
                          {"degree", 3},
                          {"bits", 81.25},
                          {"rmsd", 0.5},
                          {"max_deviation", 1.0}});
    }
    pieces.push_back({{"number", p + 1}, {"segments", segments}});
  }
  return pieces;
}

// Every segment of every fitted input, in input order, under its own header,
// its deviations after the output; an input without segments adds no line.
TEST(SummaryTable, SegmentsOfTwoInputs) {
  SummaryRow first = fittedRow("one.pdb", {"A"});
  first.segments = SummaryTable::segmentRowsOf("one.pdb", piecesWith({{"", "X"}}));
  SummaryRow second = fittedRow("two.tar:two.pdb", {"A"});
  second.segments = SummaryTable::segmentRowsOf("two.tar:two.pdb", piecesWith({{"\t"}, {""}}));
  std::ostringstream out;
  SummaryTable::writeSegments(out, {first, rowOf("x.pdb", "refused", "too short"), second});
  EXPECT_EQ(
      out.str(),
      "path\tpiece\tsegment\tstart_chain\tstart_number\tstart_icode\t"
      "end_chain\tend_number\tend_icode\tresidues\tdegree\tbits\toutput\trmsd\tmax_deviation\n"
      "one.pdb\t1\t1\tA\t1\t\tB\t-3\t\t9\t3\t81.25\tout/one.pdb\t0.5\t1.0\n"
      "one.pdb\t1\t2\tA\t1\t\tB\t-3\tX\t9\t3\t81.25\tout/one.pdb\t0.5\t1.0\n"
      "two.tar:two.pdb\t1\t1\tA\t1\t\tB\t-3\t\\t\t9\t3\t81.25\tout/two.tar:two.pdb\t0.5\t1.0\n"
      "two.tar:two.pdb\t2\t2\tA\t1\t\tB\t-3\t\t9\t3\t81.25\tout/two.tar:two.pdb\t0.5\t1.0\n");
}

}  // namespace
