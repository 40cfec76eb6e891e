// The figures that judge a fit, end to end. A structure whose curves take no
// fewer bits than the null model is still fitted and reported (status ok),
// says so in its JSON result, and is noted on standard error; one whose
// curves win has no note. The classic run keeps its streams as they were.
// The tables of a run of several carry the deviations its JSON results state.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

struct Position {
  double x, y, z;
};

void writeTrace(const fs::path& file, const std::vector<Position>& positions) {
  std::ofstream out(file);
  char line[128];
  for (size_t k = 0; k < positions.size(); k++) {
    std::snprintf(line, sizeof line,
                  "ATOM  %5zu  CA  ALA A%4zu    %8.3f%8.3f%8.3f  1.00  0.00           C\n", k + 1,
                  k + 1, positions[k].x, positions[k].y, positions[k].z);
    out << line;
  }
  out << "END\n";
}

// Twenty atoms 3.8 A apart on a straight line: too short for curves to say
// more than the atoms' positions.
std::vector<Position> straightLine() {
  std::vector<Position> positions;
  for (int k = 0; k < 20; k++) positions.push_back({3.8 * k, 0, 0});
  return positions;
}

// Sixty residues of an alpha helix: 100 degrees and 1.5 A per residue.
std::vector<Position> helix() {
  std::vector<Position> positions;
  for (int k = 0; k < 60; k++) {
    const double angle = k * 100.0 * M_PI / 180.0;
    positions.push_back({2.3 * std::cos(angle), 2.3 * std::sin(angle), 1.5 * k});
  }
  return positions;
}

const std::string NOTE = "no fewer than the null model's";

struct NullModelCase {
  const char* name;
  std::vector<Position> trace;
  bool beats;
};

TEST(NullModelRun, NotedWhenTheCurvesDoNotWin) {
  const std::vector<NullModelCase> cases = {{"line", straightLine(), false},
                                            {"helix", helix(), true}};
  for (const NullModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path scratch = makeScratchDirectory("null-model");
    const std::string input = std::string(c.name) + ".pdb";
    writeTrace(scratch / input, c.trace);
    RunResult result =
        runTool({"--pdbfile", input, "--outputs", "json", "--outdir", "out", "--split"}, scratch);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err.find(NOTE) != std::string::npos, !c.beats) << result.err;
    EXPECT_EQ(lastLineOf(result.out).rfind("Result: ", 0), 0u) << result.out;

    const auto json =
        nlohmann::json::parse(readWholeFile(scratch / "out" / (c.name + std::string(".json"))));
    EXPECT_EQ(json.at("beats_null_model"), c.beats);
    EXPECT_EQ(json.at("pieces").at(0).at("beats_null_model"), c.beats);
    EXPECT_GE(json.at("max_deviation").get<double>(), json.at("rmsd").get<double>());

    fs::create_directories(scratch / "output");
    RunResult classic = runTool({"--pdbfile", input, "--maxdegree", "3"}, scratch);
    ASSERT_EQ(classic.exitStatus, 0) << classic.err;
    EXPECT_EQ(classic.err.find(NOTE), std::string::npos) << classic.err;
    fs::remove_all(scratch);
  }
}

std::vector<std::vector<std::string>> rowsOf(const fs::path& table) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : nonEmptyLines(readWholeFile(table))) {
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == '\t') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

// The last two columns of both tables are the JSON result's rmsd and
// max_deviation, to the digit: of each structure, and of each segment.
TEST(FitFiguresRun, TablesOfSeveralCarryTheDeviationsOfTheJsonResults) {
  fs::path scratch = makeScratchDirectory("fit-figures");
  writeTrace(scratch / "line.pdb", straightLine());
  writeTrace(scratch / "helix.pdb", helix());
  RunResult result =
      runTool({"--outputs", "json", "--outdir", "out", "line.pdb", "helix.pdb"}, scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.err.find("\"line.pdb\": the curves take"), std::string::npos) << result.err;
  EXPECT_EQ(withoutNullModelNotes(result.err), "");

  const auto summary = rowsOf(scratch / "out" / "summary.tsv");
  const auto segments = rowsOf(scratch / "out" / "segments.tsv");
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(summary[0].end() - 2, summary[0].end()),
            (std::vector<std::string>{"rmsd", "max_deviation"}));
  size_t segmentRow = 1;
  for (size_t k = 1; k < summary.size(); k++) {
    const std::string name = summary[k][0].substr(0, summary[k][0].find('.'));
    const auto json = nlohmann::json::parse(readWholeFile(scratch / "out" / (name + ".json")));
    EXPECT_EQ(summary[k].end()[-2], json.at("rmsd").dump()) << name;
    EXPECT_EQ(summary[k].end()[-1], json.at("max_deviation").dump()) << name;
    for (const auto& segment : json.at("pieces").at(0).at("segments")) {
      ASSERT_LT(segmentRow, segments.size());
      EXPECT_EQ(segments[segmentRow].end()[-2], segment.at("rmsd").dump()) << name;
      EXPECT_EQ(segments[segmentRow].end()[-1], segment.at("max_deviation").dump()) << name;
      segmentRow++;
    }
  }
  EXPECT_EQ(segmentRow, segments.size());
  fs::remove_all(scratch);
}

}  // namespace
