// A run none of whose outputs may be written without replacing one of its
// inputs (the same file under another path, through a link, or a file not
// there yet that a run of several would read after writing it) is refused
// before anything is written, in one line naming both; the input stays as
// it was and the output folder as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/RunTool.h"

using namespace testing_support;

namespace {

struct KeptInputCase {
  std::string label;
  // Copies of the example structure, and links (place -> target), made
  // before the run, relative to its working directory.
  std::vector<std::string> copies;
  std::vector<std::pair<std::string, std::string>> links;
  std::vector<std::string> arguments;
  std::string lastLine;
  // The output folder, which must hold the same names after the run.
  std::string folder;
};

class KeptInput : public ::testing::TestWithParam<KeptInputCase> {};

TEST_P(KeptInput, RefusedBeforeAnythingIsWritten) {
  const KeptInputCase& c = GetParam();
  const std::filesystem::path scratch = makeRunDirectory("kept-" + c.label);
  ASSERT_FALSE(scratch.empty());
  const std::filesystem::path example = sourcePath("examples/5eep.pdb.gz");
  for (const std::string& copy : c.copies) {
    std::filesystem::create_directories((scratch / copy).parent_path());
    std::filesystem::copy_file(example, scratch / copy);
  }
  for (const auto& [place, target] : c.links) {
    std::filesystem::create_directories((scratch / place).parent_path());
    std::filesystem::create_symlink(target, scratch / place);
  }
  const std::vector<std::string> before = namesIn(scratch / c.folder);

  RunResult result = runTool(c.arguments, scratch);
  EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
  EXPECT_EQ(lastLineOf(result.out), c.lastLine) << result.out;
  EXPECT_EQ(namesIn(scratch / c.folder), before);
  for (const std::string& copy : c.copies) {
    EXPECT_EQ(readWholeFile(scratch / copy), readWholeFile(example)) << copy;
  }
  std::filesystem::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KeptInput,
    ::testing::Values(
        KeptInputCase{"classic",
                      {"output/5eep.modified.pdb"},
                      {},
                      {"--pdbfile", "output/5eep.modified.pdb"},
                      "Error: cannot write \"./output/5eep.modified.pdb\": it would replace the "
                      "input \"output/5eep.modified.pdb\"; nothing was written",
                      "output"},
        // The second input would be read after the first one's rebuilt
        // structure had taken its place.
        KeptInputCase{
            "later_input",
            {"in/b.pdb", "out/b.modified.pdb"},
            {},
            {"--outputs", "json,structure", "--outdir", "out", "in/b.pdb", "out/b.modified.pdb"},
            "Error: cannot write \"out/b.modified.pdb\": it would replace the input "
            "\"out/b.modified.pdb\"; nothing was written",
            "out"},
        // Nor when it is not there yet: the first one's output would be
        // read as it.
        KeptInputCase{
            "later_input_not_there_yet",
            {"in/b.pdb"},
            {},
            {"--outputs", "json,structure", "--outdir", "out", "in/b.pdb", "out/b.modified.pdb"},
            "Error: cannot write \"out/b.modified.pdb\": it would replace the input "
            "\"out/b.modified.pdb\"; nothing was written",
            "."},
        KeptInputCase{"through_a_link",
                      {"in/b.pdb", "in/real.pdb"},
                      {{"out/b.modified.pdb", "../in/real.pdb"}},
                      {"--outputs", "structure", "--outdir", "out", "in/b.pdb", "in/real.pdb"},
                      "Error: cannot write \"out/b.modified.pdb\": it would replace the input "
                      "\"in/real.pdb\"; nothing was written",
                      "out"},
        KeptInputCase{"table",
                      {"in/b.pdb", "out/summary.tsv"},
                      {},
                      {"--outdir", "out", "in/b.pdb", "out/summary.tsv"},
                      "Error: cannot write \"out/summary.tsv\": it would replace the input "
                      "\"out/summary.tsv\"; nothing was written",
                      "out"},
        KeptInputCase{"one_structure",
                      {"out/5eep.json"},
                      {{"via", "out"}},
                      {"--outputs", "json", "--outdir", "out", "--pdbfile", "via/5eep.json"},
                      "Error: cannot write \"out/5eep.json\": it would replace the input "
                      "\"via/5eep.json\"; nothing was written",
                      "out"}),
    [](const ::testing::TestParamInfo<KeptInputCase>& info) { return info.param.label; });

}  // namespace
