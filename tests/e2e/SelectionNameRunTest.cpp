// Runs of one file that choose different models or chains, one after the
// other into one output folder: each writes under a name of its own (the
// stem, then _mN for the model and the chains as given, joined by "-"), so
// that none replaces another's files; a run that chooses nothing keeps the
// stem alone, and standard input's name is "stdin". A name with a chain written in hexadecimal
// codes is one PyMOL reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/RunTool.h"
#include "helpers/StagedInput.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

struct NamedRun {
  std::string file;  // a fixture, from tests/fixtures
  std::vector<std::string> options;
  std::string name;
};

const std::vector<NamedRun> RUNS = {
    {"reader/chains.pdb", {}, "chains"},
    {"reader/chains.pdb", {"--chain", "B"}, "chains_B"},
    {"reader/chains.pdb", {"--chain", "A,B"}, "chains_A-B"},
    {"reader/chains.pdb", {"--chain", "B,A"}, "chains_B-A"},
    {"reader/two_models.pdb", {"--model", "1"}, "two_models_m1"},
    {"reader/two_models.pdb", {"--model", "2"}, "two_models_m2"},
    {"reader/two_models.pdb", {"--model", "2", "--chain", "A"}, "two_models_m2_A"},
    {"reader/blank_chain.pdb", {"--chain", " "}, "blank_chain_.20"},
    {"results/chains_x_y.pdb", {"--chain", "y,x"}, "chains_x_y_.79-.78"},
};

class SelectionNameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = makeScratchDirectory("selection-name");
    ASSERT_FALSE(scratch.empty());
  }
  void TearDown() override { fs::remove_all(scratch); }

  RunResult runOn(const NamedRun& run, std::vector<std::string> outputs) {
    const std::string file = stageInput(sourcePath("tests/fixtures/" + run.file), scratch);
    std::vector<std::string> arguments = {"--pdbfile", file, "--outdir", "out"};
    arguments.insert(arguments.end(), outputs.begin(), outputs.end());
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    return runTool(arguments, scratch);
  }

  fs::path scratch;
};

TEST_F(SelectionNameRun, EachChoiceWritesUnderItsOwnName) {
  std::vector<std::string> expected;
  for (const NamedRun& run : RUNS) {
    const RunResult result = runOn(run, {"--outputs", "json"});
    ASSERT_EQ(result.exitStatus, 0) << run.name << "\n" << result.out;
    EXPECT_EQ(lastLineOf(result.out).substr(lastLineOf(result.out).rfind(' ') + 1),
              "out/" + run.name + ".json")
        << result.out;
    expected.push_back(run.name + ".json");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(scratch / "out"), expected);
}

// Standard input is named "stdin", in a run of it alone as in a run of
// several, and the choice is added to that name too.
TEST_F(SelectionNameRun, StandardInputCarriesTheChoiceToo) {
  stageInput(sourcePath("tests/fixtures/reader/chains.pdb"), scratch);
  fs::create_directories(scratch / "output");
  const std::string tool = shellQuote(TRACEFIT_BINARY);
  const std::string in = "cd " + shellQuote(scratch.string()) + " && ";
  const Command alone = run(in + tool + " - --chain B --outputs json < chains.pdb");
  EXPECT_EQ(alone.status, 0) << alone.output;
  const Command several =
      run(in + tool + " - --model 1 --chain A --outputs json --outdir out < chains.pdb");
  EXPECT_EQ(several.status, 0) << several.output;
  EXPECT_EQ(namesIn(scratch / "output"), std::vector<std::string>{"stdin_B.json"});
  EXPECT_EQ(namesIn(scratch / "out"),
            (std::vector<std::string>{"segments.tsv", "stdin_m1_A.json", "summary.tsv"}));
}

TEST_F(SelectionNameRun, AChainInHexadecimalCodesNamesAViewerScriptPymolReads) {
  if (std::system("test -x /usr/bin/pymol") != 0) GTEST_SKIP() << "PyMOL is not installed";
  const NamedRun& run = RUNS.back();
  const RunResult result = runOn(run, {"--maxdegree", "3"});
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  const Command viewer = checkInPymol(scratch / "out", run.name);
  EXPECT_EQ(viewer.status, 0) << viewer.output;
  EXPECT_NE(viewer.output.find("PyMOL check passed"), std::string::npos) << viewer.output;
}

}  // namespace
