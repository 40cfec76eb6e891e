// Every real structure file, at every degree, ends in one of two ways: exit
// status 0 with all three outputs written and free of NaN and infinity, or
// exit status 1 with one clear message. Nothing on standard error.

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
  std::string file;
  std::string degree;
};

std::vector<RunCase> realDataCases() {
  std::vector<RunCase> cases;
  if (!testing_support::haveRealData()) return cases;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(TRACEFIT_DATA_DIR)) {
    std::string name = entry.path().filename().string();
    if (name != "README.md") files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    for (std::string degree : {"1", "2", "3"}) cases.push_back({file, degree});
  }
  return cases;
}

// Files that cannot be fitted: no C-alpha atom of an amino acid, or a
// damaged file.
const std::set<std::string> UNFITTABLE = {"1bna.pdb", "HEM.pdb", "5eep_truncated_derived.pdb.gz",
                                          "1ubi_badcoord_derived.pdb"};

class RealDataRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(RealDataRun, EndsWithAllOutputsOrOneMessage) {
  const RunCase& c = GetParam();
  fs::path scratch = testing_support::makeScratchDirectory("real");
  fs::create_directories(scratch / "output");
  const std::string input =
      testing_support::linkInput(fs::path(TRACEFIT_DATA_DIR) / c.file, scratch);
  auto result = testing_support::runTool({"--pdbfile", input, "--maxdegree", c.degree}, scratch);
  EXPECT_EQ(result.err, "");

  std::string name = testing_support::structureName(input);
  std::string report = name + (c.degree == "1" ? "-linear-fit.log" : "-nonlinear-fit.log");
  std::vector<fs::path> outputs = {scratch / "output" / report,
                                   scratch / "output" / (name + ".modified.pdb"),
                                   scratch / "output" / (name + ".pml")};
  if (UNFITTABLE.count(c.file)) {
    EXPECT_EQ(result.exitStatus, 1);
    std::string last = result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1);
    EXPECT_EQ(last.rfind("Error: ", 0), 0u) << result.out;
    EXPECT_NE(last.find(c.file), std::string::npos) << last;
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

INSTANTIATE_TEST_SUITE_P(Files, RealDataRun, ::testing::ValuesIn(realDataCases()),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           std::string name = info.param.file + "_degree" + info.param.degree;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealDataRun);

TEST(RealData, FolderIsPresentOrSkipped) {
  if (!testing_support::haveRealData()) GTEST_SKIP() << "no real data beside the project";
  EXPECT_FALSE(realDataCases().empty());
}

}  // namespace
