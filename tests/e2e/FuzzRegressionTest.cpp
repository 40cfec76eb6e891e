// The fuzzers' seed corpora (fuzz/corpus/, fuzz/corpus-mmcif/) and every
// input a fuzzer ever reported (tests/fixtures/fuzz/), run through the built
// tool as the fuzz targets hand them to the reader: input that starts with
// the gzip magic byte as a compressed file, anything else as text. The tool
// tells mmCIF by content; its rebuilt structure of an mmCIF file, named
// *.cif here, is mmCIF too, and must read back. Each run ends with exit
// status 0 and the outputs, or exit status 1 and one refusal line naming the
// file; nothing on standard error, no NaN or infinity in any output.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::hasNonFiniteNumber;
using testing_support::readWholeFile;

namespace {

std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {"fuzz/corpus", "fuzz/corpus-mmcif", "tests/fixtures/fuzz"}) {
    const fs::path directory = testing_support::sourcePath(folder);
    if (!fs::is_directory(directory)) continue;
    for (const auto& entry : fs::directory_iterator(directory)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The rebuilt mmCIF structure is itself a file the tool fits: the atoms of
// the trace read back, whatever their identifiers held.
void expectRebuiltReadsBack(const fs::path& scratch) {
  fs::rename(scratch / "output/input.modified.cif", scratch / "rebuilt.cif");
  for (const auto& entry : fs::directory_iterator(scratch / "output")) fs::remove(entry.path());
  auto result =
      testing_support::runTool({"--pdbfile", "rebuilt.cif", "--maxdegree", "3"}, scratch, 300);
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_EQ(result.err, "");
}

class FuzzRegression : public ::testing::TestWithParam<fs::path> {};

TEST_P(FuzzRegression, EndsWithOutputsOrOneRefusalLine) {
  const std::string input = readWholeFile(GetParam());
  const bool compressed = !input.empty() && input[0] == '\x1f';
  const std::string name = GetParam().filename().string();
  const bool mmcif = name.find(".cif") != std::string::npos;
  const std::string fileName =
      std::string(mmcif ? "input.cif" : "input.pdb") + (compressed ? ".gz" : "");
  fs::path scratch = testing_support::makeScratchDirectory("fuzz-regression");
  fs::create_directories(scratch / "output");
  fs::copy_file(GetParam(), scratch / fileName);

  auto result = testing_support::runTool({"--pdbfile", fileName, "--maxdegree", "3"}, scratch, 300);
  EXPECT_EQ(result.err, "");
  const std::vector<fs::path> outputs = {
      scratch / "output/input-nonlinear-fit.log",
      scratch / (mmcif ? "output/input.modified.cif" : "output/input.modified.pdb"),
      scratch / "output/input.pml"};
  if (result.exitStatus == 1) {
    const std::vector<std::string> lines = testing_support::nonEmptyLines(result.out);
    const std::string last = lines.empty() ? "" : lines.back();
    EXPECT_EQ(last.rfind("Error: ", 0), 0u) << result.out;
    EXPECT_NE(last.find("\"" + fileName + "\""), std::string::npos) << last;
    EXPECT_TRUE(fs::is_empty(scratch / "output"));
  } else {
    ASSERT_EQ(result.exitStatus, 0) << result.out;
    // Text of the input (names, identifiers) reaches the outputs as it is.
    const bool inputNamesNonFinite = hasNonFiniteNumber(input);
    // The viewer script alone may be left out, with a warning saying why.
    const bool scriptLeftOut = result.out.find("Warning: viewer script") != std::string::npos;
    for (const fs::path& output : outputs) {
      if (output == outputs.back() && scriptLeftOut) continue;
      ASSERT_TRUE(fs::exists(output)) << output;
      if (inputNamesNonFinite) continue;
      EXPECT_FALSE(hasNonFiniteNumber(readWholeFile(output))) << output;
    }
    if (mmcif) expectRebuiltReadsBack(scratch);
  }
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzRegression, ::testing::ValuesIn(corpusFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.parent_path().filename().string() + "_" +
                                              info.param.filename().string();
                           std::replace_if(
                               name.begin(), name.end(),
                               [](unsigned char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzRegression);

}  // namespace
