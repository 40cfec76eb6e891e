// A run whose files cannot all be written (here under a file-size limit, as
// on a full disk) ends with status 1 naming what was lost, and leaves no
// file cut short under its final name: every file that is there is whole.
// The limit's signal, which would end the process, is the tool's to ignore.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "helpers/RunTool.h"

using namespace testing_support;

namespace {

struct LostOutputCase {
  std::string label;
  std::vector<std::string> options;
  std::string folder;
  std::vector<std::string> whole;
  std::string lastLine;
};

std::string commandLine(const std::vector<std::string>& arguments) {
  std::string command = shellQuote(TRACEFIT_BINARY);
  for (const std::string& argument : arguments) command += " " + shellQuote(argument);
  return command;
}

// What changes from run to run: the viewer script of the classic run
// colours at random, and the report and the JSON result give the CPU time.
std::string withoutRunFigures(const std::string& text) {
  std::string masked =
      std::regex_replace(text, std::regex("set_color c([0-9]+) = \\[[^\\]]*\\]"), "set_color c$1");
  masked = std::regex_replace(masked, std::regex("CPU time used: [^ ]+"), "CPU time used:");
  return std::regex_replace(masked, std::regex("\"cpu_seconds\": [^,\n]+"), "\"cpu_seconds\"");
}

class LostOutputRun : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutputRun, EndsWithStatusOneAndLeavesOnlyWholeFiles) {
  const LostOutputCase& c = GetParam();
  std::filesystem::path limited = makeRunDirectory("lost-" + c.label);
  std::filesystem::path free = makeRunDirectory("whole-" + c.label);
  ASSERT_FALSE(limited.empty());
  ASSERT_FALSE(free.empty());
  std::vector<std::string> arguments = {"--pdbfile",
                                        linkInput(sourcePath("examples/5eep.pdb.gz"), limited)};
  linkInput(sourcePath("examples/5eep.pdb.gz"), free);
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());

  // The rebuilt structure (about 700 kB) is over the limit; the other files
  // are far below it.
  Command run = testing_support::run("cd " + shellQuote(limited.string()) +
                                     " && ulimit -f 256 && " + commandLine(arguments));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(lastLineOf(run.output), c.lastLine) << run.output;

  RunResult reference = runTool(arguments, free);
  ASSERT_EQ(reference.exitStatus, 0) << reference.out;
  EXPECT_EQ(namesIn(limited / c.folder), c.whole);
  for (const std::string& name : c.whole) {
    EXPECT_EQ(withoutRunFigures(readWholeFile(limited / c.folder / name)),
              withoutRunFigures(readWholeFile(free / c.folder / name)))
        << name;
  }
  std::filesystem::remove_all(limited);
  std::filesystem::remove_all(free);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LostOutputRun,
    ::testing::Values(LostOutputCase{"classic",
                                     {"--maxdegree", "3"},
                                     "output",
                                     {"5eep-nonlinear-fit.log", "5eep.pml"},
                                     "Error: files not written: \"./output/5eep.modified.pdb\""},
                      LostOutputCase{"named_folder",
                                     {"--maxdegree", "3", "--outdir", "out", "--outputs",
                                      "structure,pymol,json"},
                                     "out",
                                     {"5eep.json", "5eep.pml"},
                                     "Error: files not written: \"out/5eep.modified.pdb\""}),
    [](const ::testing::TestParamInfo<LostOutputCase>& info) { return info.param.label; });

}  // namespace
