// Structure files as users hand them to the tool: residues beyond the
// standard rule taken with --residues polymer, compression told by content
// whatever the name, and chains named by --chain, the blank one included.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::readWholeFile;
using testing_support::runTool;

namespace {

const fs::path FIXTURES = testing_support::sourcePath("tests/fixtures/reader");

class ReaderInputRun : public ::testing::Test {
 protected:
  void SetUp() override { scratch = testing_support::makeScratchDirectory("reader-input"); }
  void TearDown() override { fs::remove_all(scratch); }

  testing_support::RunResult runOn(const std::string& fixture,
                                   const std::vector<std::string>& options) {
    fs::remove(scratch / fixture);
    std::vector<std::string> arguments = {
        "--pdbfile", testing_support::linkInput(FIXTURES / fixture, scratch), "--outdir", "out"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runTool(arguments, scratch);
  }

  // The lines of the report that name the pieces of a split run.
  std::string piecesOf(const std::string& name) {
    const std::string report = readWholeFile(scratch / "out" / (name + "-linear-fit.log"));
    std::string pieces;
    size_t start = 0;
    while (start < report.size()) {
      size_t end = report.find('\n', start);
      if (end == std::string::npos) end = report.size();
      const std::string line = report.substr(start, end - start);
      if (line.rfind("Piece ", 0) == 0) pieces += line + "\n";
      start = end + 1;
    }
    return pieces;
  }

  fs::path scratch;
};

}  // namespace

// Modified residues written as HETATM records inside chain A, a D-amino acid
// opening chain B and a D-peptide chain C: the polymer rule fits them where
// the standard rule leaves gaps; the mmCIF twin agrees.
TEST_F(ReaderInputRun, PolymerRuleClosesTheGapsOfHeteroResidues) {
  for (const std::string name : {"modified.pdb", "modified.cif"}) {
    auto standard = runOn(name, {"--split"});
    ASSERT_EQ(standard.exitStatus, 0) << name << standard.out;
    EXPECT_EQ(piecesOf("modified"),
              "Piece 1: A 1 - A 2 (2 residues)\n"
              "Piece 2: A 5 (1 residue): not fitted\n"
              "Piece 3: B 2 - B 3 (2 residues)\n")
        << name;
    fs::remove_all(scratch / "out");
    auto polymer = runOn(name, {"--split", "--residues", "polymer"});
    ASSERT_EQ(polymer.exitStatus, 0) << name << polymer.out;
    EXPECT_EQ(testing_support::withoutNullModelNotes(polymer.err), "");
    EXPECT_EQ(piecesOf("modified"),
              "Piece 1: A 1 - A 5 (5 residues)\n"
              "Piece 2: B 1 - B 3 (3 residues)\n"
              "Piece 3: C 1 - C 3 (3 residues)\n")
        << name;
    // The rebuilt structure holds the modified residue's every atom.
    const std::string rebuilt =
        readWholeFile(scratch / "out" /
                      (name == "modified.pdb" ? "modified.modified.pdb" : "modified.modified.cif"));
    EXPECT_NE(rebuilt.find("C1X"), std::string::npos) << name;
    fs::remove_all(scratch / "out");
  }
}

// Plain text named .gz and gzip named without it, in both formats.
TEST_F(ReaderInputRun, CompressionIsToldByContent) {
  for (const std::string name : {"plain_named.pdb.gz", "compressed_named.pdb", "plain_named.cif.gz",
                                 "compressed_named.cif"}) {
    auto result = runOn(name, {});
    EXPECT_EQ(result.exitStatus, 0) << name << result.out;
    EXPECT_NE(result.out.find("Result: "), std::string::npos) << name << result.out;
  }
}

// The blank chain identifier is chosen by a blank and shown as ' '; a chain
// the file has without any C-alpha atom is told from one it lacks.
TEST_F(ReaderInputRun, ChainsAreNamedAsTheFileHasThem) {
  auto blank = runOn("blank_chain.pdb", {"--chain", " "});
  EXPECT_EQ(blank.exitStatus, 0) << blank.out;
  const std::string file = "\"blank_chain.pdb\"";
  struct Case {
    const char* chain;
    std::string message;
  };
  const Case cases[] = {
      {"B",
       "has no C-alpha atoms of amino-acid residues in chain \"B\" in model 1; its chains "
       "with C-alpha atoms are ' ' ...\n"},
      {"C",
       "has no C-alpha atoms of amino-acid residues in chain \"C\" in model 1; its chains "
       "with C-alpha atoms are ' ' ...\n"},
      {"Z", "has no chain \"Z\" in model 1; its chains are ' ' ...\n"},
  };
  for (const Case& c : cases) {
    auto result = runOn("blank_chain.pdb", {"--chain", c.chain});
    EXPECT_EQ(result.exitStatus, 1) << c.chain;
    EXPECT_NE(result.out.find("Error: " + file + " " + c.message), std::string::npos)
        << c.chain << "\n"
        << result.out;
    fs::remove(scratch / "blank_chain.pdb");
  }
}

// A run with a newer option that leaves residues out under the standard rule
// says so on standard error and lists them in its JSON result; under the
// polymer rule, or in a classic run, standard error stays empty.
TEST_F(ReaderInputRun, LeftOutResiduesAreNamed) {
  auto standard = runOn("modified.pdb", {"--outputs", "json"});
  ASSERT_EQ(standard.exitStatus, 0) << standard.out;
  EXPECT_EQ(testing_support::withoutNullModelNotes(standard.err),
            "Note: \"modified.pdb\": 6 amino acids with a C-alpha atom left out (BP5 A 3, SEP A "
            "4, DAL B 1, ...); --residues polymer takes them\n");
  // The document with its list passes the schema and the checks beyond it.
  const testing_support::Command checked = testing_support::run(
      "/usr/bin/python3 " +
      testing_support::shellQuote(
          testing_support::sourcePath("tests/helpers/check_json_result.py").string()) +
      " " +
      testing_support::shellQuote(
          testing_support::sourcePath("docs/tracefit-result.schema.json").string()) +
      " " + testing_support::shellQuote((scratch / "out" / "modified.json").string()));
  EXPECT_EQ(checked.status, 0) << checked.output;
  auto document = nlohmann::json::parse(readWholeFile(scratch / "out" / "modified.json"));
  const auto& leftOut = document["input"]["left_out_residues"];
  ASSERT_EQ(leftOut.size(), 6u);
  EXPECT_EQ(leftOut[0], (nlohmann::json{{"chain", "A"}, {"number", "3"}, {"name", "BP5"}}));
  EXPECT_FALSE(document["input"].contains("residue_rule"));

  auto polymer = runOn("modified.pdb", {"--outputs", "json", "--residues", "polymer"});
  ASSERT_EQ(polymer.exitStatus, 0) << polymer.out;
  EXPECT_EQ(testing_support::withoutNullModelNotes(polymer.err), "");
  document = nlohmann::json::parse(readWholeFile(scratch / "out" / "modified.json"));
  EXPECT_EQ(document["input"]["residue_rule"], "polymer");
  EXPECT_FALSE(document["input"].contains("left_out_residues"));

  fs::remove(scratch / "modified.pdb");
  auto classic = runTool(
      {"--pdbfile", testing_support::linkInput(FIXTURES / "modified.pdb", scratch)}, scratch);
  EXPECT_EQ(classic.err, "");
}
