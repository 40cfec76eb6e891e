// Every real structure file, and every PDB file of the project's own, at
// every degree, ends in one of two ways: exit status 0 with all three outputs
// written and free of NaN and infinity, or exit status 1 with one clear
// message. Nothing on standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::hasNonFiniteNumber;
using testing_support::readWholeFile;

namespace {

struct RunCase {
  fs::path file;
  std::string degree;
};

std::vector<RunCase> casesOf(std::vector<fs::path> files) {
  std::sort(files.begin(), files.end());
  std::vector<RunCase> cases;
  for (const auto& file : files) {
    for (std::string degree : {"1", "2", "3"}) cases.push_back({file, degree});
  }
  return cases;
}

std::vector<RunCase> realDataCases() {
  std::vector<fs::path> files;
  if (!testing_support::haveRealData()) return {};
  for (const auto& entry : fs::directory_iterator(TRACEFIT_DATA_DIR)) {
    if (entry.path().filename() != "README.md") files.push_back(entry.path());
  }
  return casesOf(files);
}

// The bundled example and the PDB files, plain or compressed, of the
// fixtures: what every checkout holds.
std::vector<RunCase> projectCases() {
  std::vector<fs::path> files = {testing_support::sourcePath("examples/5eep.pdb.gz")};
  for (const char* folder : {"reader", "results", "split", "plddt"}) {
    const fs::path fixtures = testing_support::sourcePath("tests/fixtures") / folder;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
      if (entry.path().filename().string().find(".pdb") != std::string::npos) {
        files.push_back(entry.path());
      }
    }
  }
  return casesOf(files);
}

// Files that cannot be fitted: no C-alpha atom of an amino acid, a single
// one, or a damaged file; and records of other programs, which the classic
// run refuses as it always has.
const std::set<std::string> UNFITTABLE = {"1bna.pdb",
                                          "HEM.pdb",
                                          "5eep_truncated_derived.pdb.gz",
                                          "1ubi_badcoord_derived.pdb",
                                          "crlf.pdb",
                                          "truncated.pdb.gz",
                                          "user_records.pdb",
                                          "score_table.pdb"};

class WholeRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(WholeRun, EndsWithAllOutputsOrOneMessage) {
  const RunCase& c = GetParam();
  fs::path scratch = testing_support::makeScratchDirectory("real");
  fs::create_directories(scratch / "output");
  const std::string input = testing_support::linkInput(c.file, scratch);
  auto result = testing_support::runTool({"--pdbfile", input, "--maxdegree", c.degree}, scratch);
  EXPECT_EQ(result.err, "");

  std::string name = testing_support::structureName(input);
  std::string report = name + (c.degree == "1" ? "-linear-fit.log" : "-nonlinear-fit.log");
  std::vector<fs::path> outputs = {scratch / "output" / report,
                                   scratch / "output" / (name + ".modified.pdb"),
                                   scratch / "output" / (name + ".pml")};
  if (UNFITTABLE.count(input)) {
    EXPECT_EQ(result.exitStatus, 1);
    std::string last = result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1);
    EXPECT_EQ(last.rfind("Error: ", 0), 0u) << result.out;
    EXPECT_NE(last.find(input), std::string::npos) << last;
    for (const auto& output : outputs) EXPECT_FALSE(fs::exists(output)) << output;
  } else {
    ASSERT_EQ(result.exitStatus, 0) << result.out;
    for (const auto& output : outputs) {
      ASSERT_TRUE(fs::exists(output)) << output;
      EXPECT_FALSE(hasNonFiniteNumber(readWholeFile(output))) << output;
    }
    EXPECT_FALSE(hasNonFiniteNumber(result.out));
  }
  fs::remove_all(scratch);
}

std::string caseName(const ::testing::TestParamInfo<RunCase>& info) {
  std::string name = info.param.file.filename().string() + "_degree" + info.param.degree;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, WholeRun, ::testing::ValuesIn(realDataCases()), caseName);
INSTANTIATE_TEST_SUITE_P(ProjectFiles, WholeRun, ::testing::ValuesIn(projectCases()), caseName);

TEST(RealData, FolderIsPresentOrSkipped) {
  if (!testing_support::haveRealData()) GTEST_SKIP() << "no real data beside the project";
  EXPECT_FALSE(realDataCases().empty());
}

}  // namespace
