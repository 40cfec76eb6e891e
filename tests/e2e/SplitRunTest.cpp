// Runs with --split on structures with several chains and a missing loop:
// no segment crosses a chain end or a gap, every piece is fitted exactly as
// a run on the piece alone, PyMOL runs the viewer script with every
// selection holding, and the number of threads changes nothing but the CPU
// time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"
#include "helpers/StagedInput.h"

namespace fs = std::filesystem;
using testing_support::nonEmptyLines;
using testing_support::readWholeFile;
using testing_support::runTool;
using testing_support::shellQuote;
using testing_support::stageInput;
using testing_support::structureName;

namespace {

const std::string HELPERS = std::string(TRACEFIT_SOURCE_DIR) + "/tests/helpers/";

using testing_support::Command;
using testing_support::run;

bool pymolAvailable() {
  return std::system(
             "PATH=/usr/bin:$PATH /usr/bin/python3 -c 'import pymol' >/dev/null 2>&1 && "
             "test -x /usr/bin/pymol") == 0;
}

// The real structures skip when ../shared/data is absent; the fixtures (a
// missing loop; three chains with insertion codes and a break) are the
// project's own.
std::vector<std::string> splitInputs() {
  std::vector<std::string> files = {
      testing_support::sourcePath("tests/fixtures/split/missing-loop.pdb"),
      testing_support::sourcePath("tests/fixtures/results/insertion_codes_chain_break.pdb")};
  for (std::string file : {"3J6R.pdb", "1igy.pdb"}) {
    fs::path path = fs::path(TRACEFIT_DATA_DIR) / file;
    if (fs::exists(path)) files.push_back(path);
  }
  return files;
}

// The lines of a file without those that hold a figure allowed to change
// between runs: CPU times, and the random colours of the viewer script.
std::vector<std::string> steadyLines(const fs::path& path) {
  std::vector<std::string> lines = nonEmptyLines(readWholeFile(path));
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& line) {
                               return line.find("CPU time used:") != std::string::npos ||
                                      line.find("\"cpu_seconds\":") != std::string::npos ||
                                      line.rfind("set_color ", 0) == 0;
                             }),
              lines.end());
  return lines;
}

class SplitRun : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    scratch = testing_support::makeScratchDirectory("split");
    input = stageInput(GetParam(), scratch);
    name = structureName(input);
  }
  void TearDown() override { fs::remove_all(scratch); }

  testing_support::RunResult splitRun(const std::string& folder, const std::string& threads) {
    return runTool({"--pdbfile", input, "--maxdegree", "3", "--split", "--threads", threads,
                    "--outdir", folder, "--outputs", "report,pymol,json"},
                   scratch);
  }

  fs::path scratch;
  std::string input;
  std::string name;
};

TEST_P(SplitRun, PiecesStopAtGapsAndFitAsAlone) {
  auto result = splitRun("out", "2");
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  Command check = run("/usr/bin/python3 " + shellQuote(HELPERS + "check_split_pieces.py") + " " +
                      shellQuote(TRACEFIT_BINARY) + " " + shellQuote((scratch / input).string()) +
                      " " + shellQuote((scratch / "out" / (name + ".json")).string()) + " " +
                      shellQuote(scratch.string()));
  EXPECT_EQ(check.status, 0) << check.output;
}

TEST_P(SplitRun, ThreadsChangeNothingButTheTime) {
  ASSERT_EQ(splitRun("one", "1").exitStatus, 0);
  ASSERT_EQ(splitRun("three", "3").exitStatus, 0);
  for (std::string file :
       {name + "-nonlinear-fit.log", name + ".json", name + ".modified.pdb", name + ".pml"}) {
    std::vector<std::string> one = steadyLines(scratch / "one" / file);
    EXPECT_FALSE(one.empty()) << file;
    EXPECT_TRUE(one == steadyLines(scratch / "three" / file)) << file;
  }
}

TEST_P(SplitRun, ViewerScriptHoldsInPymol) {
  if (!pymolAvailable()) GTEST_SKIP() << "PyMOL (Debian package pymol) is not installed";
  auto result = splitRun("out", "2");
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  fs::path output = scratch / "out";
  Command viewer = testing_support::checkInPymol(output, name);
  EXPECT_EQ(viewer.status, 0) << viewer.output;
  EXPECT_NE(viewer.output.find("PyMOL check passed"), std::string::npos) << viewer.output;
}

// C-alpha atoms 6 A apart: with --split every piece is one residue, which
// leaves nothing to fit; the run is refused rather than reported as a fit
// of no segments.
TEST(SplitRunRefusal, EveryPieceASingleResidueIsRefused) {
  fs::path scratch = testing_support::makeScratchDirectory("split-apart");
  {
    std::ofstream pdb(scratch / "apart.pdb");
    for (int k = 0; k < 3; k++) {
      char line[81];
      std::snprintf(line, sizeof line,
                    "ATOM  %5d  CA  ALA A%4d    %8.3f%8.3f%8.3f  1.00  0.00           C", k + 1,
                    k + 1, 6.0 * k, 0.0, 0.0);
      pdb << line << "\n";
    }
  }
  testing_support::RunResult result = runTool(
      {"--pdbfile", "apart.pdb", "--split", "--outputs", "json,html", "--outdir", "out"}, scratch);
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  std::vector<std::string> lines = nonEmptyLines(result.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "Error: \"apart.pdb\" has no two consecutive C-alpha atoms of one chain within 4.3 A "
            "of each other: each of its 3 pieces is a single residue, and a piece needs two to "
            "be fitted ...");
  EXPECT_FALSE(fs::exists(scratch / "out" / "apart.json"));
  EXPECT_FALSE(fs::exists(scratch / "out" / "apart.html"));
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Files, SplitRun, ::testing::ValuesIn(splitInputs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return testing_support::testNameOf(info.param);
                         });

}  // namespace
