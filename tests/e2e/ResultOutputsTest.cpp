// Runs with the options that choose the output files and their folder, and
// the JSON result: every file asked for is written and no other, a folder is
// made when missing or refused in one line, and every JSON result passes
// the schema in docs/ and agrees with the run's report figure for figure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"
#include "helpers/StagedInput.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

const std::string HELPERS = std::string(TRACEFIT_SOURCE_DIR) + "/tests/helpers/";
const std::string SCHEMA = std::string(TRACEFIT_SOURCE_DIR) + "/docs/tracefit-result.schema.json";

using testing_support::Command;
using testing_support::run;

Command checkJson(const fs::path& json, const fs::path& report) {
  return run("/usr/bin/python3 " + shellQuote(HELPERS + "check_json_result.py") + " " +
             shellQuote(SCHEMA) + " " + shellQuote(json.string()) + " " +
             shellQuote(report.string()));
}

std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

std::string lastLine(const std::string& text) {
  std::vector<std::string> lines = nonEmptyLines(text);
  return lines.empty() ? "" : lines.back();
}

// Every fittable structure of ../shared/data and the project's own files
// with blank chains, insertion codes and chain breaks. Left out: files
// without a C-alpha trace, and damaged ones (a truncated stream, a
// coordinate that is no number), which the reader refuses.
std::vector<std::string> fittableFiles() {
  std::vector<std::string> files = testing_support::fittableRealFiles();
  files.push_back(testing_support::sourcePath("tests/golden/chain-break/input/cb.pdb"));
  files.push_back(testing_support::sourcePath("tests/fixtures/split/missing-loop.pdb"));
  files.push_back(testing_support::sourcePath("examples/5eep.pdb.gz"));
  std::sort(files.begin(), files.end());
  return files;
}

struct JsonCase {
  std::string file;
  std::string degree;
  bool split;
};

std::vector<JsonCase> jsonCases() {
  std::vector<JsonCase> cases;
  for (const std::string& file : fittableFiles()) {
    for (std::string degree : {"1", "2", "3"}) {
      cases.push_back({file, degree, false});
      cases.push_back({file, degree, true});
    }
  }
  return cases;
}

class JsonResultRun : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonResultRun, PassesTheSchemaAndAgreesWithTheReport) {
  const JsonCase& c = GetParam();
  fs::path scratch = testing_support::makeScratchDirectory("json");
  std::string input = stageInput(c.file, scratch);
  std::vector<std::string> arguments = {"--pdbfile", input,         "--maxdegree", c.degree,
                                        "--outputs", "report,json", "--outdir",    "out"};
  if (c.split) arguments.push_back("--split");
  auto result = runTool(arguments, scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.out;

  std::string name = testing_support::structureName(input);
  // Standard error holds a note for a structure whose curves do not beat the
  // null model, and nothing else.
  const auto json = nlohmann::json::parse(readWholeFile(scratch / "out" / (name + ".json")));
  if (json.at("beats_null_model").get<bool>()) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_EQ(nonEmptyLines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("no fewer than the null model's"), std::string::npos) << result.err;
  }
  fs::path report =
      scratch / "out" / (name + (c.degree == "1" ? "-linear-fit.log" : "-nonlinear-fit.log"));
  Command check = checkJson(scratch / "out" / (name + ".json"), report);
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_FALSE(
      testing_support::hasNonFiniteNumber(readWholeFile(scratch / "out" / (name + ".json"))));
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Files, JsonResultRun, ::testing::ValuesIn(jsonCases()),
                         [](const ::testing::TestParamInfo<JsonCase>& info) {
                           std::string name = testing_support::testNameOf(
                               info.param.file + "_degree" + info.param.degree +
                               (info.param.split ? "_split" : ""));
                           return name;
                         });

// Without --split the report of a run with the new options is the classic
// run's, but for the CPU time.
TEST(ExtendedReport, EqualsTheClassicReport) {
  for (std::string file : {"examples/5eep.pdb.gz", "tests/golden/chain-break/input/cb.pdb"}) {
    fs::path scratch = testing_support::makeScratchDirectory("classic");
    std::string input = stageInput(testing_support::sourcePath(file), scratch);
    fs::create_directories(scratch / "output");
    ASSERT_EQ(runTool({"--pdbfile", input, "--maxdegree", "3"}, scratch).exitStatus, 0);
    auto extended = runTool({"--pdbfile", input, "--maxdegree", "3", "--outdir", "new"}, scratch);
    ASSERT_EQ(extended.exitStatus, 0) << extended.out;
    std::string report = testing_support::structureName(input) + "-nonlinear-fit.log";
    auto withoutTime = [](const fs::path& path) {
      std::vector<std::string> lines = nonEmptyLines(readWholeFile(path));
      lines.erase(std::remove_if(
                      lines.begin(), lines.end(),
                      [](const std::string& line) { return line.rfind("CPU time used:", 0) == 0; }),
                  lines.end());
      return lines;
    };
    EXPECT_EQ(withoutTime(scratch / "new" / report), withoutTime(scratch / "output" / report))
        << file;
    fs::remove_all(scratch);
  }
}

struct OutputsCase {
  std::string outputs;  // empty: the option is left out
  std::set<std::string> files;
};

// The viewer script loads the rebuilt structure, so asking for it writes both.
const std::vector<OutputsCase> OUTPUTS_CASES = {
    {"", {"5eep-nonlinear-fit.log", "5eep.modified.pdb", "5eep.pml"}},
    {"report", {"5eep-nonlinear-fit.log"}},
    {"structure", {"5eep.modified.pdb"}},
    {"pymol", {"5eep.modified.pdb", "5eep.pml"}},
    {"json", {"5eep.json"}},
    {"json,report", {"5eep.json", "5eep-nonlinear-fit.log"}},
    {"structure,json", {"5eep.modified.pdb", "5eep.json"}},
    {"report,structure,pymol,json",
     {"5eep-nonlinear-fit.log", "5eep.modified.pdb", "5eep.pml", "5eep.json"}},
};

TEST(OutputsOption, WritesExactlyTheFilesNamed) {
  for (const OutputsCase& c : OUTPUTS_CASES) {
    fs::path scratch = testing_support::makeScratchDirectory("outputs");
    std::string input = stageInput(testing_support::sourcePath("examples/5eep.pdb.gz"), scratch);
    std::vector<std::string> arguments = {"--pdbfile", input,      "--maxdegree",
                                          "3",         "--outdir", "out"};
    if (!c.outputs.empty()) arguments.insert(arguments.end(), {"--outputs", c.outputs});
    auto result = runTool(arguments, scratch);
    ASSERT_EQ(result.exitStatus, 0) << c.outputs << "\n" << result.out;
    EXPECT_EQ(filesIn(scratch / "out"), c.files) << c.outputs;
    // The closing line names every file written.
    std::string summary = lastLine(result.out);
    EXPECT_EQ(summary.rfind("Result: ", 0), 0u) << summary;
    for (const std::string& file : c.files) {
      EXPECT_NE(summary.find("out/" + file), std::string::npos) << summary;
    }
    EXPECT_EQ(filesIn(scratch), (std::set<std::string>{"out", input})) << c.outputs;
    fs::remove_all(scratch);
  }
}

// A chain identifier that is no UTF-8 (a byte of Latin-1) still gives a
// JSON file any reader takes, with the replacement character in its place.
TEST(JsonResult, IdentifierThatIsNoUtf8IsReplaced) {
  fs::path scratch = testing_support::makeScratchDirectory("latin1");
  std::string text =
      readWholeFile(testing_support::sourcePath("tests/golden/chain-break/input/cb.pdb"));
  std::string latin1;
  for (const std::string& line : nonEmptyLines(text)) {
    bool chainA = line.rfind("ATOM", 0) == 0 && line[21] == 'A';
    latin1 += chainA ? line.substr(0, 21) + "\xe9" + line.substr(22) : line;
    latin1 += "\n";
  }
  std::ofstream(scratch / "latin1.pdb") << latin1;
  auto result = runTool(
      {"--pdbfile", "latin1.pdb", "--maxdegree", "2", "--outputs", "json", "--outdir", "out"},
      scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  Command parse =
      run("/usr/bin/python3 -c \"import json, sys; "
          "print(json.load(open(sys.argv[1], encoding='utf-8'))['trace'][0]['chain'])\" " +
          shellQuote((scratch / "out" / "latin1.json").string()));
  EXPECT_EQ(parse.status, 0) << parse.output;
  EXPECT_EQ(parse.output, "\xef\xbf\xbd\n");
  fs::remove_all(scratch);
}

struct FolderCase {
  std::string outdir;
  bool created;
};

TEST(OutdirOption, CreatesTheFolderWithItsParents) {
  const std::vector<std::string> folders = {"fresh", "a/b/c", "existing", "trailing/"};
  for (const std::string& folder : folders) {
    fs::path scratch = testing_support::makeScratchDirectory("outdir");
    fs::create_directories(scratch / "existing");
    std::string input = stageInput(testing_support::sourcePath("examples/5eep.pdb.gz"), scratch);
    auto result = runTool({"--pdbfile", input, "--outdir", folder, "--outputs", "json"}, scratch);
    ASSERT_EQ(result.exitStatus, 0) << folder << "\n" << result.out;
    EXPECT_TRUE(fs::is_regular_file(scratch / folder / "5eep.json")) << folder;
    fs::remove_all(scratch);
  }
}

// Root may write anywhere, so the folders that cannot be made lie under a
// regular file; a file that cannot be written is a folder in its way.
TEST(OutdirOption, RefusesWhatCannotBeWrittenInOneLine) {
  struct Refusal {
    std::string outdir;
    std::string expectedStart;
  };
  const std::vector<Refusal> refusals = {
      {"plain", "Error: cannot create the output folder \"plain\": "},
      {"plain/sub/deeper", "Error: cannot create the output folder \"plain/sub/deeper\": "},
      {"blocked", "Error: cannot write \"blocked/5eep.json\": "},
  };
  for (const Refusal& refusal : refusals) {
    fs::path scratch = testing_support::makeScratchDirectory("refuse");
    std::ofstream(scratch / "plain") << "a file, not a folder\n";
    fs::create_directories(scratch / "blocked" / "5eep.json");
    std::string input = stageInput(testing_support::sourcePath("examples/5eep.pdb.gz"), scratch);
    auto result =
        runTool({"--pdbfile", input, "--outdir", refusal.outdir, "--outputs", "json"}, scratch);
    EXPECT_EQ(result.exitStatus, 1) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(lastLine(result.out).rfind(refusal.expectedStart, 0), 0u) << result.out;
    fs::remove_all(scratch);
  }
}

// Without --outdir the default folder keeps its old rule: never created,
// and what it cannot take is skipped with a warning; a run that lost the
// files asked for ends with status 1, naming them on its last line.
TEST(OutdirOption, DefaultFolderIsNeverCreated) {
  fs::path scratch = testing_support::makeScratchDirectory("default");
  std::string input = stageInput(testing_support::sourcePath("examples/5eep.pdb.gz"), scratch);
  auto result = runTool({"--pdbfile", input, "--outputs", "json,report"}, scratch);
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  EXPECT_FALSE(fs::exists(scratch / "output"));
  EXPECT_NE(result.out.find("Warning: cannot write \"./output/5eep.json\""), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("files written: none"), std::string::npos) << result.out;
  EXPECT_EQ(lastLine(result.out),
            "Error: files not written: \"./output/5eep-linear-fit.log\", \"./output/5eep.json\"")
      << result.out;
  fs::remove_all(scratch);
}

// --verbose with --outdir keeps every diagnostic file in that folder, each
// written afresh, and leaves the working directory as it was.
TEST(OutdirOption, VerboseDiagnosticsGoIntoTheFolder) {
  fs::path scratch = testing_support::makeScratchDirectory("verbose");
  std::string input = stageInput(testing_support::sourcePath("examples/5eep.pdb.gz"), scratch);
  const std::vector<std::string> arguments = {"--pdbfile", input,       "--verbose", "--outdir",
                                              "out",       "--outputs", "json"};
  auto first = runTool(arguments, scratch);
  ASSERT_EQ(first.exitStatus, 0) << first.out;
  const std::string matrices = readWholeFile(scratch / "out" / "transformation_matrices");
  auto second = runTool(arguments, scratch);
  ASSERT_EQ(second.exitStatus, 0) << second.out;
  EXPECT_FALSE(matrices.empty());
  EXPECT_EQ(readWholeFile(scratch / "out" / "transformation_matrices"), matrices);
  for (const char* file : {"original_data_transform", "inverse_transform", "codeLengthBezier",
                           "experiments/transformation_matrices"}) {
    EXPECT_TRUE(fs::exists(scratch / "out" / file)) << file;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "out" || entry.path().string() == (scratch / input).string())
        << "left in the working directory: " << name;
  }
  EXPECT_EQ(second.out.find("Warning"), std::string::npos) << second.out;
  fs::remove_all(scratch);
}

}  // namespace
