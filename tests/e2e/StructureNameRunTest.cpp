// Whole runs that check what the outputs are named after: the structure file
// as it is handed to the tool, folders included. The name is the text between
// the last "/" and the first "." of the whole path; when the first dot lies in
// a folder's name (as in "./" or "v1.2/"), it is the whole last component,
// extension included. The run says the name, writes exactly its three outputs
// under it, and the viewer script loads the rebuilt structure by it.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::readWholeFile;

namespace {

struct NameCase {
  std::string label;
  std::string argument;  // the path handed to the tool, relative to its working directory
  std::string degree;
  std::string name;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.argument; }

class StructureNameRun : public ::testing::TestWithParam<NameCase> {};

TEST_P(StructureNameRun, OutputsAreNamedAfterThePathAsGiven) {
  const NameCase& c = GetParam();
  fs::path scratch = testing_support::makeRunDirectory("name");
  ASSERT_FALSE(scratch.empty());
  const fs::path input = scratch / c.argument;
  fs::create_directories(input.parent_path());
  const bool compressed = input.extension() == ".gz";
  fs::copy_file(testing_support::sourcePath(compressed ? "tests/fixtures/reader/two_models.pdb.gz"
                                                       : "tests/golden/helix-strand/input/hs.pdb"),
                input);

  auto result =
      testing_support::runTool({"--pdbfile", c.argument, "--maxdegree", c.degree}, scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_EQ(result.err, "");

  const std::string report = c.name + (c.degree == "1" ? "-linear-fit.log" : "-nonlinear-fit.log");
  EXPECT_NE(result.out.find("Building segmentation profile of " + c.name + " ...\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"./output/" + report + "\""), std::string::npos) << result.out;
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(scratch / "output")) {
    written.insert(entry.path().filename().string());
  }
  EXPECT_EQ(written, (std::set<std::string>{report, c.name + ".modified.pdb", c.name + ".pml"}));
  const std::string script = readWholeFile(scratch / "output" / (c.name + ".pml"));
  EXPECT_EQ(script.rfind("load " + c.name + ".modified.pdb\n", 0), 0u) << script;
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StructureNameRun,
    ::testing::Values(NameCase{"BareName", "1abc.pdb", "1", "1abc"},
                      NameCase{"CurrentFolder", "./1abc.pdb", "1", "1abc.pdb"},
                      NameCase{"Subfolder", "data/1abc.pdb", "3", "1abc"},
                      NameCase{"CompressedInSubfolder", "data/1abc.pdb.gz", "1", "1abc"},
                      NameCase{"NoExtension", "data/1abc", "2", "1abc"},
                      NameCase{"FolderWithDot", "v1.2/1abc.pdb", "3", "1abc.pdb"},
                      NameCase{"CompressedInFolderWithDot", "v1.2/1abc.pdb.gz", "1", "1abc.pdb.gz"},
                      NameCase{"DotsInTwoFolders", "a.b/c.d/1abc.pdb", "1", "1abc.pdb"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

}  // namespace
