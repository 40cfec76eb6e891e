/*
 * Rebuilds small made-up structures from given fits and boundaries, and checks what comes out: the
 * report, the structure file with its pseudo atoms, the viewer script, the console text and the
 * returned curves. A test makes a TemporaryDirectory first, since the output paths are relative,
 * then builds a structure, wraps it in a Protein and calls the reconstruct helper, which supplies
 * the message lengths and captures standard output. Boundaries are indices into the C-alpha trace,
 * and neighbouring segments share the point between them, so n boundaries need n - 1 fits.
 */
#include <gtest/gtest.h>

#include <regex>

#include "TestStructures.h"
#include "results/Protein.h"
#include "support/StructureName.h"

using namespace testing_structures;

namespace {

using Points = std::vector<vorn::Point<double>>;

// The canonical frame of these tests lies at (-1, -2, -3) from the file's:
// an intermediate control point (x, y, z) of a fit is (x + 1, y + 2, z + 3)
// in the file.
vorn::Matrix<double> toCanonical() {
  // The last column holds the shift from the file's frame to the canonical one: (3, 2, 3) in the
  // file becomes (2, 0, 0). The reconstruction has to apply the inverse to the control points of a
  // fit.
  vorn::Matrix<double> m = vorn::Matrix<double>::identity(4);
  m[0][3] = -1;
  m[1][3] = -2;
  m[2][3] = -3;
  return m;
}

// A fit whose end points lie far from the trace: the rebuilt curves must
// take their ends from the trace as read, not from the fit.
OptimalFit fitWith(const Points& intermediate) {
  // The intermediate points go between the two false ends in the order given. With none, the fit
  // has just its two ends and describes a straight segment.
  Points points = {{100, 100, 100}};
  points.insert(points.end(), intermediate.begin(), intermediate.end());
  points.push_back({-100, -100, -100});
  return OptimalFit(points, 0);
}

struct Outcome {
  Segmentation result;
  std::string console;
};

// Reconstructs the structure with one fit and one message length per
// segment, as the fitting run does, capturing standard output.
Outcome reconstruct(Protein& protein, const std::vector<int>& boundaries,
                    const std::vector<OptimalFit>& fits,
                    const std::string& pdbFile = "data/1abc.pdb") {
  // The last boundary is the index of the last trace point, so one more is the number of points.
  CodeLengthMatrix lengths(boundaries.back() + 1, 30);
  for (size_t k = 1; k < boundaries.size(); k++) {
    // The length depends on the segment, 10.5 for the first and 21 for the second, so a report row
    // that took the wrong entry would show.
    lengths.set(boundaries[k - 1], boundaries[k], 10.5 * k);
  }
  testing::internal::CaptureStdout();
  Segmentation result = protein.reconstruct(pdbFile, "./output/1abc-nonlinear-fit.log", lengths,
                                            fits, boundaries, "012", toCanonical());
  return {result, testing::internal::GetCapturedStdout()};
}

// Right-aligns the text as the report's columns do. The text must not be longer than the width,
// because the difference is unsigned and would wrap to a huge count.
std::string field(int width, const std::string& text) {
  return std::string(width - text.size(), ' ') + text;
}

// Picks lines by the two characters at index 20, a blank and the one-character chain identifier.
// Atoms of the model match as well if their chain has that identifier, so the result is pseudo
// atoms alone only when the chain is not in the model. A line shorter than 20 characters would
// make substr throw.
std::vector<std::string> pseudoAtomLines(const std::vector<std::string>& pdb,
                                         const std::string& chain) {
  std::vector<std::string> lines;
  for (const auto& line : pdb) {
    if (line.substr(20, 2) == " " + chain) lines.push_back(line);
  }
  return lines;
}

// The viewer script with the colour values replaced by "C", after checking
// that each lies in 0 .. 1.
std::vector<std::string> scriptWithoutColors(const std::string& path) {
  std::vector<std::string> lines = readLines(path);
  std::regex colorLine(R"(^(set_color c\d+ = )\[([^,]+),([^,]+),([^,]+)\]$)");
  for (auto& line : lines) {
    std::smatch match;
    // Other lines stay as they are, so a malformed colour line is left in place and fails the
    // later comparison.
    if (!std::regex_match(line, match, colorLine)) continue;
    for (int k = 2; k <= 4; k++) {
      double value = std::stod(match[k]);
      EXPECT_GE(value, 0.0);
      EXPECT_LE(value, 1.0);
    }
    line = match[1].str() + "[C,C,C]";
  }
  return lines;
}

// The structure file is loaded by its bare name, so the script expects to be run from the output
// folder. The name is fixed here, which limits the comparison to structures called 1abc.
const std::vector<std::string> SCRIPT_HEAD = {
    "load 1abc.modified.pdb", "bg_color white",        "hide",
    "show cartoon",           "set label_font_id, 10", "set sphere_color, yellow"};

// The pseudo atoms of a segment carry its number as their residue number, which is why "resi" with
// the segment number selects one curve out of the shared curve chain.
std::vector<std::string> segmentBlock(int s, const std::string& selection,
                                      const std::string& curveChain = "y") {
  std::string n = std::to_string(s);
  return {"set_color c" + n + " = [C,C,C]",
          "select seg" + n + ", " + selection,
          "select curve" + n + ", chain " + curveChain + " and resi " + n,
          "show spheres, curve" + n,
          "alter curve" + n + ", vdw=0.2",
          "rebuild",
          "color c" + n + ", seg" + n};
}

std::vector<std::string> script(const std::vector<std::vector<std::string>>& blocks) {
  std::vector<std::string> lines = SCRIPT_HEAD;
  for (const auto& block : blocks) lines.insert(lines.end(), block.begin(), block.end());
  return lines;
}

}  // namespace

TEST(Reconstruct, WritesRowsPseudoAtomsScriptAndReturnsTheCurves) {
  TemporaryDirectory directory;
  auto structure = buildStructure(chainRun("A", 1, 7));
  // The Protein gets a plain pointer while the structure keeps ownership, so the structure is
  // declared first and outlives it.
  Protein protein(structure.get());
  // Segment 1 (residues 1-4) with one intermediate point, segment 2 (4-7)
  // with two.
  Outcome run =
      reconstruct(protein, {0, 3, 6}, {fitWith({{2, 0, 0}}), fitWith({{1, 1, 1}, {2, 2, 2}})});

  EXPECT_EQ(run.console, "Generating Pymol visualization \"./output/1abc.pml\" ... done\n");

  // The left column of points holds the ends of the segment and the right one its intermediate
  // points. The start and the first intermediate point share the first line; the end opens the
  // second, padded to 85 = 5 * 15 + 10 so that it stands below the start. The count of 4 includes
  // both boundary residues, so residue 4 is counted in both rows.
  std::string row1 = field(15, "1") + field(15, "A 1") + field(15, "A 4") + field(15, "4") +
                     field(15, "10.5") + field(10, "(") + "0, 0, 0)" + field(10, "(") +
                     "3, 2, 3)\n" + field(85, "(") + "9, 1, 0)\n\n";
  std::string row2 = field(15, "2") + field(15, "A 4") + field(15, "A 7") + field(15, "4") +
                     field(15, "21") + field(10, "(") + "9, 1, 0)" + field(10, "(") + "2, 3, 4)\n" +
                     field(85, "(") + "18, 0, 0)" + field(10, "(") + "3, 4, 5)\n\n";
  EXPECT_EQ(readFile("output/1abc-nonlinear-fit.log"), row1 + row2);

  // Every atom of the model, then the control points, then the curves.
  std::vector<std::string> pdb = readLines("output/1abc.modified.pdb");
  // Seven residues of three atoms give 21 lines, the fits have 1 + 2 intermediate points, and each
  // of the two curves is sampled 999 times.
  ASSERT_EQ(pdb.size(), 21u + 3u + 2u * 999u);
  EXPECT_EQ(pdb[0].substr(0, 30), "ATOM      1  N   ALA A   1    ");
  std::vector<std::string> controls = pseudoAtomLines(pdb, "x");
  ASSERT_EQ(controls.size(), 3u);
  // The canonical point (2, 0, 0) is written in the file's frame as (3, 2, 3); A1 is the point's
  // place within the segment and 1 the segment.
  EXPECT_EQ(controls[0],
            "ATOM      0  A1      x   1       3.000   2.000   3.000  0.00  0.00             ");
  EXPECT_EQ(controls[2].substr(13, 41), "A2      x   2       3.000   4.000   5.000");
  std::vector<std::string> samples = pseudoAtomLines(pdb, "y");
  ASSERT_EQ(samples.size(), 2u * 999u);
  EXPECT_EQ(samples[0].substr(13, 13), "001     y   1");
  EXPECT_EQ(samples[999 + 998].substr(13, 13), "999     y   2");

  // Curves on the trace as read, intermediate points mapped back.
  Points polygon1 = {{0, 0, 0}, {3, 2, 3}, {9, 1, 0}};
  BezierCurve<double> curve1(polygon1);
  ASSERT_EQ(run.result.getBezierCurves().size(), 2u);
  EXPECT_EQ(run.result.getBezierCurves()[0].getControlPoint(1), polygon1[1]);
  // Two intermediate points and two ends make four control points, hence degree 3.
  EXPECT_EQ(run.result.getBezierCurves()[1].getDegree(), 3);
  EXPECT_EQ(run.result.getBezierCurvesLengths()[0], curve1.length());
  EXPECT_EQ(run.result.getNumberOfCoordinates(), 7);
  // The first sample lies at t = 0.001 of the curve.
  vorn::Point<double> first = curve1.getPoint(0.001);
  std::ostringstream expected;
  // The coordinates fill three columns of eight characters from index 30. The width must be set
  // again for each number, as it lasts for one output only.
  expected << std::fixed << std::setprecision(3) << std::setw(8) << first.x() << std::setw(8)
           << first.y() << std::setw(8) << first.z();
  EXPECT_EQ(samples[0].substr(30, 24), expected.str());

  EXPECT_EQ(
      scriptWithoutColors("output/1abc.pml"),
      script({segmentBlock(1, "chain A and resi 1-4"), segmentBlock(2, "chain A and resi 4-7")}));
}

TEST(Reconstruct, StraightSegmentHasAnEmptyControlResidue) {
  TemporaryDirectory directory;
  auto structure = buildStructure(chainRun("A", 1, 3));
  Protein protein(structure.get());
  Outcome run = reconstruct(protein, {0, 2}, {fitWith({})});

  // Without an intermediate point the right column stays empty, but the end still moves to the
  // second line.
  EXPECT_EQ(readFile("output/1abc-nonlinear-fit.log"),
            field(15, "1") + field(15, "A 1") + field(15, "A 3") + field(15, "3") +
                field(15, "10.5") + field(10, "(") + "0, 0, 0)\n" + field(85, "(") +
                "6, 0, 0)\n\n");
  std::vector<std::string> pdb = readLines("output/1abc.modified.pdb");
  EXPECT_EQ(pdb.size(), 9u + 999u);
  EXPECT_TRUE(pseudoAtomLines(pdb, "x").empty());
  EXPECT_EQ(run.result.getBezierCurves()[0].getDegree(), 1);
  // The curve runs straight from (0, 0, 0) to (6, 0, 0); the middle trace point (3, 1, 0) does not
  // bend it.
  EXPECT_NEAR(run.result.getBezierCurvesLengths()[0], 6, 1e-9);
}

TEST(Reconstruct, PseudoAtomChainsAvoidIdentifiersTheModelUses) {
  TemporaryDirectory directory;
  auto structure = buildStructure(chainRun("x", 1, 3) + chainRun("y", 1, 3) + chainRun("z", 1, 2));
  Protein protein(structure.get());
  // The eight trace points are x 1-3, y 1-3 and z 1-2. Index 4 is therefore residue 2 of y, inside
  // a chain, and both segments cross a chain break.
  reconstruct(protein, {0, 4, 7}, {fitWith({{0, 0, 0}}), fitWith({})});

  EXPECT_EQ(protein.getControlPointChainID(), "a");
  EXPECT_EQ(protein.getCurveChainID(), "b");
  std::vector<std::string> pdb = readLines("output/1abc.modified.pdb");
  EXPECT_EQ(pseudoAtomLines(pdb, "a").size(), 1u);
  EXPECT_EQ(pseudoAtomLines(pdb, "b").size(), 2u * 999u);
  // The model's own chains keep their atoms.
  EXPECT_EQ(pseudoAtomLines(pdb, "y").size(), 9u);
  EXPECT_EQ(scriptWithoutColors("output/1abc.pml"),
            script({segmentBlock(1, "(chain x and resi 1-3) or (chain y and resi 1-2)", "b"),
                    segmentBlock(2, "(chain y and resi 2-3) or (chain z and resi 1-2)", "b")}));
}

TEST(Reconstruct, ScriptSelectsBlankChainsNegativeNumbersAndChainBreaks) {
  TemporaryDirectory directory;
  auto structure =
      buildStructure(chainRun("", -3, 2) + chainRun("B", 1, 2) + chainRun("C", 10, 15) +
                     std::vector<ResidueSpec>{{"C", "15A"}, {"C", "16"}});
  Protein protein(structure.get());
  // The blank chain takes indices 0 to 5, B 6 and 7, and C 8 to 15. The boundaries thus fall on
  // residue -1, then on 11, 15 and 16 of C, and the second segment spans three chains.
  reconstruct(protein, {0, 2, 9, 13, 15}, {fitWith({}), fitWith({}), fitWith({}), fitWith({})});

  EXPECT_EQ(scriptWithoutColors("output/1abc.pml"),
            script({segmentBlock(1, "chain '' and resi \\-3-\\-1"),
                    segmentBlock(2,
                                 "(chain '' and resi \\-1-2) or (chain B and resi 1-2) or "
                                 "(chain C and resi 10-11)"),
                    // 15A shares its number with 15: a range to 15 would take it.
                    segmentBlock(3, "chain C and resi 11+12+13+14+15"),
                    segmentBlock(4, "chain C and resi 15-16")}));
}

TEST(Reconstruct, UnsafeInputTextStopsOnlyTheScript) {
  struct Case {
    const char* what;
    std::string pdbFile;
    std::vector<ResidueSpec> residues;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"name", "data/bad;name.pdb", chainRun("A", 1, 3),
       "the structure name \"bad;name\" holds characters PyMOL would misread"},
      {"chain", "data/1abc.pdb", chainRun("#", 1, 3),
       "the chain identifier \"#\" is not one PyMOL can select"},
      {"two-character chain", "data/1abc.pdb", chainRun("AB", 1, 3),
       "the chain identifier \"AB\" is not one PyMOL can select"},
      {"residue", "data/1abc.pdb",
       chainRun("A", 1, 2) + std::vector<ResidueSpec>{{"A", "3;color red"}},
       "the residue identifier \"3;color red\" of chain \"A\" is not one PyMOL can select"},
  };
  for (const auto& c : cases) {
    TemporaryDirectory directory;
    auto structure = buildStructure(c.residues);
    Protein protein(structure.get());
    std::string name = extractName(c.pdbFile);
    // The report path stays the same whatever pdbFile is, while the structure file and the script
    // are named after pdbFile. That is why the checks below mix a fixed name with the extracted
    // one.
    Outcome run = reconstruct(protein, {0, 2}, {fitWith({})}, c.pdbFile);
    EXPECT_EQ(run.console, "Warning: viewer script \"./output/" + name +
                               ".pml\" not written: " + c.reason + "\n")
        << c.what;
    EXPECT_FALSE(std::ifstream("output/" + name + ".pml").good()) << c.what;
    // The structure file is still complete: nine atoms of the model and the 999 samples of one
    // straight curve.
    EXPECT_EQ(readLines("output/" + name + ".modified.pdb").size(), 9u + 999u) << c.what;
    EXPECT_FALSE(readFile("output/1abc-nonlinear-fit.log").empty()) << c.what;
    EXPECT_EQ(run.result.getBezierCurves().size(), 1u) << c.what;
  }
}

TEST(Reconstruct, MissingOutputFolderWarnsOncePerFileAndGoesOn) {
  TemporaryDirectory directory(false);
  auto structure = buildStructure(chainRun("A", 1, 5));
  Protein protein(structure.get());
  Outcome run = reconstruct(protein, {0, 2, 4}, {fitWith({}), fitWith({{1, 1, 1}})});
  // Two segments are rebuilt, yet the report is warned about once and not once per row. The curves
  // and the choice of chain identifiers do not depend on the files being written.
  EXPECT_EQ(run.console,
            "Warning: cannot write \"./output/1abc-nonlinear-fit.log\"\n"
            "Warning: cannot write \"./output/1abc.modified.pdb\"\n"
            "Warning: cannot write \"./output/1abc.pml\"\n"
            "Generating Pymol visualization \"./output/1abc.pml\" ... done\n");
  EXPECT_EQ(run.result.getBezierCurves().size(), 2u);
  EXPECT_EQ(protein.getCurveChainID(), "y");
}
