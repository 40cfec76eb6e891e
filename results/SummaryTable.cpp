#include "results/SummaryTable.h"

#include <array>
#include <nlohmann/json.hpp>

#include "segmentation/FitTotals.h"

namespace {

// The JSON writer's text of a number, so that the table and the JSON result
// of a structure agree to the digit.
template <class Number>
std::string number(Number value) {
  return nlohmann::json(value).dump();
}

std::string commaJoined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ",") + word;
  return text;
}

}  // namespace

const std::vector<std::string>& SummaryTable::columns() {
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
                                                 "output"};
  return names;
}

void SummaryTable::write(std::ostream& out, const std::vector<SummaryRow>& rows) {
  std::string line;
  for (const std::string& name : columns()) line += (line.empty() ? "" : "\t") + name;
  out << line << "\n";
  for (const SummaryRow& row : rows) {
    line.clear();
    bool first = true;
    for (const std::string& cell : cells(row)) {
      line += (first ? "" : "\t") + escaped(cell);
      first = false;
    }
    out << line << "\n";
  }
}

std::vector<std::string> SummaryTable::cells(const SummaryRow& row) {
  std::vector<std::string> figures(12);
  if (row.fitted) {
    FitTotals totals(row.fits);
    std::array<int, 3> degrees = {0, 0, 0};
    for (const PieceFit& fit : row.fits) {
      for (const auto& polygon : fit.controlPolygons) {
        const size_t degree = polygon.size() - 1;
        if (degree >= 1 && degree <= 3) degrees[degree - 1]++;
      }
    }
    figures = {row.input.format,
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
  return all;
}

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
