// Where a residue's confidence is read, and which residues a minimum
// leaves out: ModelCIF's local pLDDT table where the file has one (by
// label_asym_id and label_seq_id, under the metric of type pLDDT), the
// C-alpha atom's B-factor column otherwise and for a residue the table
// does not name.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/ConfidentTrace.h"
#include "core/TraceFit.h"
#include "helpers/RunTool.h"
#include "support/Refusal.h"

namespace {

using testing_support::readWholeFile;
using testing_support::sourcePath;
using Source = TraceResidue::ConfidenceSource;

std::string fixtureText(const std::string& name) {
  return readWholeFile(sourcePath("tests/fixtures/plddt/" + name));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The fit of the text with the minimum, read as the fixture's file.
TraceFit fitted(const std::string& name, const std::string& text, double minimum) {
  Parameters parameters = TraceFit::parametersFor(1);
  parameters.pdbFile = name;
  parameters.split = true;
  parameters.minPlddt = minimum;
  std::istringstream input(text);
  return TraceFit::ofStream(parameters, input);
}

std::string stretches(const TraceFit& fit) {
  std::string text;
  for (const InputFacts::LeftOutStretch& stretch : fit.getInput().lowConfidence) {
    text += (text.empty() ? "" : " ") + stretch.chain + " " + stretch.firstNumber + "-" +
            stretch.lastNumber;
  }
  return text;
}

struct Reading {
  const char* what;
  std::string file;
  std::string text;
  std::string leftOut;
  std::string source;
};

TEST(ConfidentTrace, ReadsTheTableWhereItNamesTheResidueElseTheBFactor) {
  const std::string pdb = fixtureText("5eep-plddt.pdb");
  const std::string cif = fixtureText("5eep-modelcif.cif");
  const std::vector<Reading> readings = {
      {"B-factors of a PDB file", "5eep-plddt.pdb", pdb, "A 60-69 A 145-147", "B-factor"},
      {"the table of a ModelCIF file", "5eep-modelcif.cif", cif, "A 100-109",
       "_ma_qa_metric_local"},
      // Residue A 100 is label_seq_id 93; without its row its B-factor (90)
      // counts.
      {"a residue the table does not name", "5eep-modelcif.cif",
       replaced(cif, "A GLU 93 2 40.00 1", "A GLU 93 3 40.00 1"), "A 101-109",
       "_ma_qa_metric_local"},
      // Only a local metric of type pLDDT is a confidence.
      {"no local pLDDT metric", "5eep-modelcif.cif",
       replaced(cif, "2 local pLDDT 1 pLDDT", "2 global pLDDT 1 pLDDT"), "A 60-69 A 145-147",
       "B-factor"},
      // A pLDDT from 0 to 1 counts a hundredfold: the decoy metric's zeros
      // leave everything out but where the table is silent.
      {"a pLDDT from 0 to 1", "5eep-modelcif.cif",
       replaced(replaced(cif, "2 local pLDDT 1 pLDDT", "2 global pLDDT 1 pLDDT"),
                "3 local \"contact score\" 1 other", "3 local pLDDT 1 'pLDDT in [0,1]'"),
       "", ""},
  };
  for (const Reading& reading : readings) {
    SCOPED_TRACE(reading.what);
    if (reading.source.empty()) {
      EXPECT_THROW(fitted(reading.file, reading.text, 70), Refusal);
      continue;
    }
    TraceFit fit = fitted(reading.file, reading.text, 70);
    EXPECT_EQ(stretches(fit), reading.leftOut);
    EXPECT_EQ(fit.getInput().confidenceSource, reading.source);
  }
}

TEST(ConfidentTrace, KeptResiduesCarryTheirConfidenceAndTheCuts) {
  TraceFit fit = fitted("5eep-modelcif.cif", fixtureText("5eep-modelcif.cif"), 70);
  const std::vector<TraceResidue>& trace = fit.getTrace();
  ASSERT_EQ(trace.size(), 130u);
  for (const TraceResidue& residue : trace) {
    SCOPED_TRACE(residue.getNumber());
    EXPECT_EQ(residue.getConfidenceSource(), Source::TABLE);
    EXPECT_EQ(residue.getConfidence(), 90.0);
    EXPECT_EQ(residue.followsLeftOut(), residue.getNumber() == "110");
  }
}

// A trace given atom by atom states no confidence: a minimum leaves every
// atom out and is refused.
TEST(ConfidentTrace, TraceWithoutConfidenceIsRefused) {
  Parameters parameters = TraceFit::parametersFor(1);
  parameters.minPlddt = 0;
  std::vector<TraceResidue> trace;
  for (int k = 0; k < 3; k++) trace.emplace_back("A", "1", "GLY", vorn::Point<double>(k, 0, 0));
  EXPECT_TRUE(std::isnan(trace[0].getConfidence()));
  InputFacts found;
  EXPECT_THROW(confidentPart(parameters, trace, found), Refusal);
}

}  // namespace
