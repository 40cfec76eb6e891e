// Runs with --min-plddt on predicted models made from a real structure
// (tests/fixtures/plddt/make_fixtures.py): the residues below the minimum
// leave the trace, no piece or segment runs across them, the JSON result
// and the report say which and how many, ModelCIF's per-residue pLDDT table
// wins over the B-factor column, and a minimum that is not a number from 0
// to 100 is refused in one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"
#include "helpers/StagedInput.h"
#include "helpers/WithoutTimes.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace testing_support;

namespace {

const std::string HELPERS = std::string(TRACEFIT_SOURCE_DIR) + "/tests/helpers/";
const std::string SCHEMA = std::string(TRACEFIT_SOURCE_DIR) + "/docs/tracefit-result.schema.json";

// A stretch as "chain first-last (count)".
std::vector<std::string> leftOutStretches(const json& result) {
  std::vector<std::string> stretches;
  for (const json& stretch : result.at("left_out")) {
    stretches.push_back(stretch.at("start").at("chain").get<std::string>() + " " +
                        stretch.at("start").at("number").get<std::string>() + "-" +
                        stretch.at("end").at("number").get<std::string>() + " (" +
                        std::to_string(stretch.at("residues").get<int>()) + ")");
  }
  return stretches;
}

std::vector<std::pair<std::string, std::string>> pieceEnds(const json& result) {
  std::vector<std::pair<std::string, std::string>> ends;
  for (const json& piece : result.at("pieces")) {
    ends.emplace_back(piece.at("start").at("number").get<std::string>(),
                      piece.at("end").at("number").get<std::string>());
  }
  return ends;
}

bool traceHolds(const json& result, const std::string& number) {
  for (const json& atom : result.at("trace")) {
    if (atom.at("number") == number) return true;
  }
  return false;
}

class PredictedModelRun : public ::testing::Test {
 protected:
  void SetUp() override { scratch = makeScratchDirectory("plddt"); }
  void TearDown() override { fs::remove_all(scratch); }

  // Runs the fixture with the options; returns its JSON result, and checks
  // it against the schema and the report (no piece across a stretch left
  // out, the report's line on them).
  json fitted(const std::string& fixture, std::vector<std::string> options,
              const std::string& notes = "") {
    const std::string input = stageInput(sourcePath("tests/fixtures/plddt/" + fixture), scratch);
    name = structureName(input);
    std::vector<std::string> arguments = {"--pdbfile", input, "--maxdegree", "3",
                                          "--outdir",  "out", "--outputs",   "report,json,pymol"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    RunResult run = runTool(arguments, scratch);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(withoutNullModelNotes(run.err), notes);
    const fs::path result = scratch / "out" / (name + ".json");
    Command check = testing_support::run(
        "/usr/bin/python3 " + shellQuote(HELPERS + "check_json_result.py") + " " +
        shellQuote(SCHEMA) + " " + shellQuote(result.string()) + " " +
        shellQuote((scratch / "out" / (name + "-nonlinear-fit.log")).string()));
    EXPECT_EQ(check.status, 0) << check.output;
    return json::parse(readWholeFile(result));
  }

  fs::path scratch;
  std::string name;
};

// The B-factor column holds 30 at A 60-69 and 50 at the last three
// residues, exactly 70 at A 40 and 90 elsewhere.
TEST_F(PredictedModelRun, BFactorStretchesLeaveTheTraceAndCutIt) {
  json result = fitted("5eep-plddt.pdb", {"--min-plddt", "70"});
  EXPECT_EQ(result.at("min_plddt"), 70);
  EXPECT_EQ(result.at("split"), true);
  EXPECT_EQ(result.at("confidence_source"), "B-factor");
  EXPECT_EQ(leftOutStretches(result), (std::vector<std::string>{"A 60-69 (10)", "A 145-147 (3)"}));
  EXPECT_EQ(result.at("left_out").at(0).at("reason"), "confidence below 70");
  // A confidence equal to the minimum reaches it.
  EXPECT_TRUE(traceHolds(result, "40"));
  EXPECT_FALSE(traceHolds(result, "65"));
  // The pieces end at the stretches left out; no segment joins 59 and 70.
  using Ends = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pieceEnds(result), (Ends{{"8", "59"}, {"70", "144"}}));
  EXPECT_EQ(result.at("residues"), 127);

  const std::string report = readWholeFile(scratch / "out" / (name + "-nonlinear-fit.log"));
  EXPECT_NE(report.find("Number of residues: 127\n"
                        "Left out for a confidence below 70: 13 residues in 2 stretches "
                        "(B-factor)\n"),
            std::string::npos)
      << report;
  // The rebuilt structure holds the residues fitted, as the viewer script
  // names them.
  const std::string rebuilt = readWholeFile(scratch / "out" / (name + ".modified.pdb"));
  EXPECT_EQ(rebuilt.find(" A  65 "), std::string::npos);
  EXPECT_NE(rebuilt.find(" A  70 "), std::string::npos);
}

// The ModelCIF file's table says 40 at A 100-109 and 90 elsewhere (its
// label_seq_id counting from 1); its B-factor column, as in the PDB file,
// says 30 at A 60-69. A second local metric of another type holds 0.
TEST_F(PredictedModelRun, ModelCifConfidenceTableWinsOverTheBFactors) {
  json result = fitted("5eep-modelcif.cif", {"--min-plddt", "70"});
  EXPECT_EQ(result.at("confidence_source"), "_ma_qa_metric_local");
  EXPECT_EQ(leftOutStretches(result), (std::vector<std::string>{"A 100-109 (10)"}));
  EXPECT_TRUE(traceHolds(result, "65"));
  EXPECT_TRUE(traceHolds(result, "147"));
  using Ends = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pieceEnds(result), (Ends{{"8", "99"}, {"110", "147"}}));
}

// A minimum no residue falls below leaves nothing out: the run is the split
// run, with the three keys that state the option.
TEST_F(PredictedModelRun, MinimumBelowEveryResidueIsTheSplitRun) {
  json withMinimum = fitted("5eep-modelcif.cif", {"--min-plddt", "0"});
  EXPECT_EQ(withMinimum.at("left_out"), json::array());
  json split = fitted("5eep-modelcif.cif", {"--split"});
  EXPECT_FALSE(split.contains("min_plddt"));
  for (const char* key : {"min_plddt", "confidence_source", "left_out"}) withMinimum.erase(key);
  EXPECT_EQ(withoutTimes(withMinimum).dump(), withoutTimes(split).dump());
}

// crystal.pdb states an X-ray structure whose B-factors are 40 at A 5-6
// and 80 or more elsewhere: a minimum leaves it whole, saying why in one
// line on standard error, unless pLDDT is forced.
TEST_F(PredictedModelRun, ExperimentalStructureIsLeftWholeUnlessForced) {
  const std::string note =
      "Note: \"crystal.pdb\" states the experimental method X-RAY DIFFRACTION: its B-factors are "
      "no pLDDT, and no residue is left out for its confidence unless pLDDT is forced\n";
  json whole = fitted("crystal.pdb", {"--min-plddt", "70"}, note);
  EXPECT_EQ(whole.at("left_out"), json::array());
  EXPECT_EQ(whole.at("residues"), 10);
  json forced = fitted("crystal.pdb", {"--min-plddt", "70", "--force-plddt"});
  EXPECT_EQ(leftOutStretches(forced), (std::vector<std::string>{"A 5-6 (2)"}));
}

struct RefusedMinimum {
  std::string value;
  std::string line;
};

void PrintTo(const RefusedMinimum& refused, std::ostream* out) { *out << refused.value; }

class RefusedMinimumRun : public ::testing::TestWithParam<RefusedMinimum> {};

TEST_P(RefusedMinimumRun, RefusedInOneLine) {
  fs::path scratch = makeScratchDirectory("plddt-refused");
  const std::string input = stageInput(sourcePath("tests/fixtures/plddt/5eep-plddt.pdb"), scratch);
  RunResult run = runTool({"--pdbfile", input, "--min-plddt=" + GetParam().value, "--outputs",
                           "json", "--outdir", "out"},
                          scratch);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find("\n" + GetParam().line + "\n"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(scratch / "out" / "5eep-plddt.json"));
  fs::remove_all(scratch);
}

std::string unsupported(const std::string& value) {
  return "Unsupported confidence \"" + value +
         "\" in --min-plddt; it is a number from 0 to 100 ...";
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedMinimumRun,
    ::testing::Values(
        RefusedMinimum{"abc", unsupported("abc")}, RefusedMinimum{"-0.5", unsupported("-0.5")},
        RefusedMinimum{"100.01", unsupported("100.01")}, RefusedMinimum{"nan", unsupported("nan")},
        RefusedMinimum{"inf", unsupported("inf")}, RefusedMinimum{"70x", unsupported("70x")},
        RefusedMinimum{" 70", unsupported(" 70")},
        // Every residue below it: nothing is left to fit.
        RefusedMinimum{"95",
                       "Error: \"5eep-plddt.pdb\" has 0 of its 140 C-alpha "
                       "atoms with a confidence of at least 95; at least two "
                       "are needed ..."}),
    [](const ::testing::TestParamInfo<RefusedMinimum>& info) {
      return "case" + std::to_string(info.index);
    });

}  // namespace
