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
TraceFit fitted(const std::string& name, const std::string& text, double minimum,
                bool force = false) {
  Parameters parameters = TraceFit::parametersFor(1);
  parameters.pdbFile = name;
  parameters.split = true;
  parameters.minPlddt = minimum;
  parameters.forcePlddt = force;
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

// crystal.pdb and crystal.cif: ten residues of an X-ray structure whose
// B-factors (80, 40 for residues 5-6, 85 from residue 7) a minimum of 70
// would cut; unit-scale variants hold the same values divided by 100.
struct Judgement {
  const char* what;
  std::string file;
  std::string text;
  double minimum;
  bool force;
  std::string leftOut;
  std::string note;  // a part of the one note expected; none when empty
};

std::string withoutMethod(const std::string& pdb) {
  return replaced(pdb, "EXPDTA    X-RAY DIFFRACTION", "REMARK   1");
}

std::string unitScale(std::string pdb) {
  for (const char* value : {"80.00", "40.00", "85.00"}) {
    for (size_t at = pdb.find(value); at != std::string::npos; at = pdb.find(value, at)) {
      pdb.replace(at, 5, std::string(" 0.") + value[0] + value[1]);
    }
  }
  return pdb;
}

TEST(ConfidentTrace, JudgesTheConfidenceColumnBeforeApplyingTheMinimum) {
  const std::string pdb = fixtureText("crystal.pdb");
  const std::string cif = fixtureText("crystal.cif");
  const std::string model = withoutMethod(pdb);
  const std::vector<Judgement> judgements = {
      {"an X-ray structure is left whole", "crystal.pdb", pdb, 70, false, "",
       "\"crystal.pdb\" states the experimental method X-RAY DIFFRACTION: its B-factors are no "
       "pLDDT"},
      {"so is one in mmCIF", "crystal.cif", cif, 70, false, "",
       "states the experimental method X-RAY DIFFRACTION"},
      {"unless pLDDT is forced", "crystal.pdb", pdb, 70, true, "A 5-6", ""},
      {"a PDB file without a method reads as a model", "crystal.pdb", model, 70, false, "A 5-6",
       ""},
      {"a theoretical model states no experiment", "crystal.pdb",
       replaced(pdb, "X-RAY DIFFRACTION", "THEORETICAL MODEL"), 70, false, "A 5-6", ""},
      {"an mmCIF file without _exptl reads as a model", "crystal.cif",
       replaced(cif, "_exptl.method 'X-RAY DIFFRACTION'", "_exptl.method ?"), 70, false, "A 5-6",
       ""},
      {"a value above 100 is no pLDDT", "crystal.pdb", replaced(model, "85.00", "120.0"), 70, false,
       "", "has B-factors up to 120"},
      {"confidences of at most 1 take the minimum a hundredth", "unit.pdb", unitScale(model), 70,
       false, "A 5-6", "a 0-1 scale: read as such, the minimum 70 is applied as 0.7"},
      {"a confidence of 0.70 reaches a minimum of 70", "unit.pdb",
       replaced(unitScale(model), " 0.80", " 0.70"), 70, false, "A 5-6", "applied as 0.7"},
      {"a minimum of at most 1 over 0-100 confidences is noted", "crystal.pdb", model, 0.7, false,
       "", "the minimum confidence 0.7 looks like a 0-1 value"},
      {"a 0-1 minimum over 0-1 confidences", "unit.pdb", unitScale(model), 0.7, false, "A 5-6", ""},
      {"a minimum of 0 keeps everything on either scale", "crystal.pdb", model, 0, false, "", ""},
  };
  for (const Judgement& judgement : judgements) {
    SCOPED_TRACE(judgement.what);
    TraceFit fit = fitted(judgement.file, judgement.text, judgement.minimum, judgement.force);
    EXPECT_EQ(stretches(fit), judgement.leftOut);
    const std::vector<std::string>& notes = fit.getInput().confidenceNotes;
    ASSERT_EQ(notes.size(), judgement.note.empty() ? 0u : 1u);
    if (!notes.empty()) {
      EXPECT_NE(notes[0].find(judgement.note), std::string::npos) << notes[0];
    }
  }
}

// A PDB file may state several methods, on continued EXPDTA lines.
TEST(ConfidentTrace, ReadsEveryMethodStated) {
  const std::string pdb = replaced(fixtureText("crystal.pdb"), "EXPDTA    X-RAY DIFFRACTION",
                                   "EXPDTA    X-RAY DIFFRACTION;\nEXPDTA   2 NEUTRON DIFFRACTION");
  TraceFit fit = fitted("crystal.pdb", pdb, 70);
  EXPECT_EQ(fit.getInput().experimentalMethod, "X-RAY DIFFRACTION; NEUTRON DIFFRACTION");
  const std::string cif = replaced(
      fixtureText("crystal.cif"), "_exptl.entry_id 1XRY\n_exptl.method 'X-RAY DIFFRACTION'",
      "loop_\n_exptl.entry_id\n_exptl.method\n1XRY 'X-RAY DIFFRACTION'\n"
      "1XRY 'NEUTRON DIFFRACTION'");
  EXPECT_EQ(fitted("crystal.cif", cif, 70).getInput().experimentalMethod,
            "X-RAY DIFFRACTION; NEUTRON DIFFRACTION");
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
