/*
 * Turns the results of a run into two tab-separated tables, one line per input and one line per
 * segment. Both take the same path: a header, then rows of text cells, each passed through
 * writeLine() and escaped() on its way to the stream. Input rows are built from the fits when
 * written, whereas segment rows are prepared earlier from the JSON pieces and only gain their
 * output cell here. Cells carry no names, so the order in which they are built must match the
 * header lists.
 */
#include "results/SummaryTable.h"

#include <array>
#include <nlohmann/json.hpp>

#include "segmentation/FitTotals.h"

namespace {

// The JSON writer's text of a number, so that the table and the JSON result
// of a structure agree to the digit.
template <class Number>
std::string number(Number value) {
  // A NaN or an infinity comes out as null, since JSON has no number for it.
  return nlohmann::json(value).dump();
}

std::string commaJoined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ",") + word;
  return text;
}

// Where a segment's row takes the output's cell: the rows made from a JSON
// result hold every other column.
constexpr int OUTPUT_COLUMN = 12;

}  // namespace

const std::vector<std::string>& SummaryTable::columns() {
  // cells() fills these by position: the path, twelve figures, then status, message, output and
  // the two deviations, 18 in all. A column added here needs its cell at the same place there.
  static const std::vector<std::string> names = {"path",
                                                 "format",
                                                 "model",
                                                 "chains",
                                                 "residues",
                                                 "pieces",
                                                 "segments",
                                                 "degree1",
                                                 "degree2",
                                                 "degree3",
                                                 "null_bits_per_residue",
                                                 "bits_per_residue",
                                                 "cpu_seconds",
                                                 "status",
                                                 "message",
                                                 "output",
                                                 "rmsd",
                                                 "max_deviation"};
  return names;
}

const std::vector<std::string>& SummaryTable::segmentColumns() {
  static const std::vector<std::string> names = {
      "path",        "piece",     "segment",    "start_chain", "start_number",
      "start_icode", "end_chain", "end_number", "end_icode",   "residues",
      "degree",      "bits",      "output",     "rmsd",        "max_deviation"};
  return names;
}

void SummaryTable::write(std::ostream& out, const std::vector<SummaryRow>& rows) {
  writeLine(out, columns());
  for (const SummaryRow& row : rows) writeLine(out, cells(row));
}

void SummaryTable::writeSegments(std::ostream& out, const std::vector<SummaryRow>& rows) {
  writeLine(out, segmentColumns());
  for (const SummaryRow& row : rows) {
    // Each row is copied, so the insertion leaves the caller's rows alone. The 14 cells from
    // segmentRowsOf() become 15: the output lands at index 12, just after the bits, and moves the
    // two deviations to 13 and 14.
    for (std::vector<std::string> cells : row.segments) {
      cells.insert(cells.begin() + OUTPUT_COLUMN, row.output);
      writeLine(out, cells);
    }
  }
}

std::vector<std::vector<std::string>> SummaryTable::segmentRowsOf(
    const std::string& path, const nlohmann::ordered_json& pieces) {
  std::vector<std::vector<std::string>> rows;
  auto text = [](const nlohmann::ordered_json& value) {
    // dump() would put quotes around a string, so strings are taken as they are; numbers keep the
    // JSON writer's digits.
    return value.is_string() ? value.get<std::string>() : value.dump();
  };
  for (const auto& piece : pieces) {
    // at() throws on an absent key, so a piece of another shape stops the conversion instead of
    // giving a shifted row.
    for (const auto& segment : piece.at("segments")) {
      const auto& start = segment.at("start");
      const auto& end = segment.at("end");
      rows.push_back({path, text(piece.at("number")), text(segment.at("number")),
                      text(start.at("chain")), text(start.at("number")), text(start.at("icode")),
                      text(end.at("chain")), text(end.at("number")), text(end.at("icode")),
                      text(segment.at("residues")), text(segment.at("degree")),
                      text(segment.at("bits")), text(segment.at("rmsd")),
                      text(segment.at("max_deviation"))});
    }
  }
  return rows;
}

void SummaryTable::writeLine(std::ostream& out, const std::vector<std::string>& cells) {
  std::string line;
  bool first = true;
  for (const std::string& cell : cells) {
    // The flag, not the emptiness of the line, decides on the tab: an empty first cell must still
    // be followed by one, or the later cells would slide a column to the left.
    line += (first ? "" : "\t") + escaped(cell);
    first = false;
  }
  out << line << "\n";
}

std::vector<std::string> SummaryTable::cells(const SummaryRow& row) {
  // An input that was not fitted keeps these twelve empty cells, so its status and message still
  // stand under their headers.
  std::vector<std::string> figures(12);
  if (row.fitted) {
    FitTotals totals(row.fits);
    std::array<int, 3> degrees = {0, 0, 0};
    for (const PieceFit& fit : row.fits) {
      for (const auto& polygon : fit.controlPolygons) {
        // A polygon of n control points has degree n - 1: four points give 3 and raise degrees[2].
        // An empty polygon wraps round to a huge value and fails the range test, so it is not
        // counted.
        const size_t degree = polygon.size() - 1;
        if (degree >= 1 && degree <= 3) degrees[degree - 1]++;
      }
    }
    figures = {row.input.formatName(),
               number(row.input.modelNumber()),
               commaJoined(row.input.chains),
               number(totals.fittedResidues),
               number(row.fits.size()),
               number(totals.segments),
               number(degrees[0]),
               number(degrees[1]),
               number(degrees[2]),
               number(totals.nullBitsPerResidue()),
               number(totals.bitsPerResidue()),
               number(totals.cpuSeconds)};
  }
  std::vector<std::string> all = {row.path};
  all.insert(all.end(), figures.begin(), figures.end());
  all.insert(all.end(), {row.status, row.message, row.output});
  // With no atoms measured, the deviations stay blank, as a zero would read as a perfect fit.
  if (row.fitted && row.deviations.atoms > 0) {
    all.insert(all.end(), {number(row.deviations.rmsd), number(row.deviations.maxDeviation)});
  } else {
    all.insert(all.end(), {"", ""});
  }
  return all;
}

// The backslash is doubled too, so that a backslash followed by the letter t in a value can be
// told from an escaped tab.
std::string SummaryTable::escaped(const std::string& value) {
  std::string text;
  for (char c : value) {
    switch (c) {
      case '\\': text += "\\\\"; break;
      case '\t': text += "\\t"; break;
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      default: text += c;
    }
  }
  return text;
}
