// Whole runs of the tool on small fixtures, compared byte for byte with
// expected files. Only the CPU-time figure of the report and the colour
// values of the viewer script vary between runs; they are masked after their
// format and range have been checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::readWholeFile;

namespace {

const fs::path GOLDEN = testing_support::sourcePath("tests/golden");

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream stream(path);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string maskCpuTime(const std::string& text) {
  static const std::regex cpu(R"(CPU time used: [0-9.e+-]+ secs\.)");
  return std::regex_replace(text, cpu, "CPU time used: * secs.");
}

// Checks that every colour is three numbers in 0 .. 1 and masks them.
std::string maskColours(const std::string& text) {
  static const std::regex colour(R"(set_color (c[0-9]+) = \[([^,\]]*),([^,\]]*),([^,\]]*)\])");
  std::string masked;
  auto begin = std::sregex_iterator(text.begin(), text.end(), colour);
  size_t last = 0;
  for (auto match = begin; match != std::sregex_iterator(); ++match) {
    for (int component = 2; component <= 4; component++) {
      double value = std::stod((*match)[component].str());
      EXPECT_GE(value, 0.0) << match->str();
      EXPECT_LE(value, 1.0) << match->str();
    }
    masked += text.substr(last, match->position() - last);
    masked += "set_color " + (*match)[1].str() + " = [*,*,*]";
    last = match->position() + match->length();
  }
  return masked + text.substr(last);
}

std::string normalised(const fs::path& relative, const std::string& text) {
  std::string name = relative.filename().string();
  if (name.size() > 4 && name.substr(name.size() - 4) == ".log") return maskCpuTime(text);
  if (name.size() > 4 && name.substr(name.size() - 4) == ".pml") return maskColours(text);
  return text;
}

std::vector<std::string> goldenCases() {
  std::vector<std::string> cases;
  if (!fs::is_directory(GOLDEN)) return cases;
  for (const auto& entry : fs::directory_iterator(GOLDEN)) {
    if (fs::exists(entry.path() / "args")) cases.push_back(entry.path().filename().string());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

// Each case folder holds: args (one argument per line), input files to copy
// into the working directory (input/), the folders the run may write into
// (dirs, one per line), and expected/ with "stdout", "exit" and every file
// the run must write, at its path relative to the working directory.
TEST_P(GoldenRun, MatchesExpectedOutputs) {
  fs::path folder = GOLDEN / GetParam();
  fs::path scratch = testing_support::makeScratchDirectory("golden");
  if (fs::is_directory(folder / "input")) {
    fs::copy(folder / "input", scratch, fs::copy_options::recursive);
  }
  if (fs::exists(folder / "dirs")) {
    for (const auto& dir : readLines(folder / "dirs")) fs::create_directories(scratch / dir);
  }
  auto result = testing_support::runTool(readLines(folder / "args"), scratch);

  fs::path expected = folder / "expected";
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(std::to_string(result.exitStatus) + "\n", readWholeFile(expected / "exit"));
  EXPECT_EQ(result.out, readWholeFile(expected / "stdout"));

  for (const auto& entry : fs::recursive_directory_iterator(expected)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), expected);
    if (relative == "stdout" || relative == "exit") continue;
    ASSERT_TRUE(fs::exists(scratch / relative)) << relative;
    EXPECT_EQ(normalised(relative, readWholeFile(scratch / relative)),
              normalised(relative, readWholeFile(entry.path())))
        << "file " << relative;
  }
  // Nothing is written beyond what is expected.
  for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), scratch);
    if (fs::exists(folder / "input" / relative)) continue;
    EXPECT_TRUE(fs::exists(expected / relative)) << "unexpected file " << relative;
  }
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenRun, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenRun);

}  // namespace
