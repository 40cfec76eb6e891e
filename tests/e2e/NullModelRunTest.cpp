// A structure whose curves take no fewer bits than the null model is still
// fitted and reported (status ok), says so in its JSON result, and is noted
// on standard error; one whose curves win has no note. The classic run keeps
// its streams as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

}  // namespace
