// The report of a fit, written for results made up by hand: a run of one
// piece keeps the classic layout (head, figures, fixed-width segment rows);
// a split run states the totals first and numbers its segments on across
// pieces; the head says what the run chose and left out.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "results/FitReport.h"

namespace {

using vorn::Point;

const std::string TABLE_HEAD =
    "        SEGMENT          START            END   NUM_RESIDUES MESSAGE_LENGTH"
    "                    END_POINTS        INTERMEDIATE_CONTROL_POINTS\n";
// The stream's width falls on a point's opening parenthesis alone: a point of
// a row stands nine spaces after what goes before, and the last point of a
// segment, on the line below, after 84.
const std::string GAP(9, ' ');
const std::string BELOW(84, ' ');

// Six residues: chain A 1, 2, 3, 3A, then chain B 7, 8.
std::vector<TraceResidue> sixResidues() {
  const char* numbers[] = {"1", "2", "3", "3A", "7", "8"};
  std::vector<TraceResidue> trace;
  for (int k = 0; k < 6; k++) {
    trace.emplace_back(k < 4 ? "A" : "B", numbers[k], "ALA", Point<double>(4 * k, 1, 0));
  }
  return trace;
}

Parameters degreeTwo(bool split) {
  Parameters parameters;
  parameters.pdbFile = "made/up.pdb";
  parameters.maxDegree = 2;
  parameters.controlPoints = {0, 1};
  parameters.split = split;
  return parameters;
}

// A fitted piece whose segments end at the given positions, each a straight
// line but the last, which bends once through (2, 2, 2).
PieceFit fitOf(const std::vector<TraceResidue>& trace, std::vector<int> boundaries,
               std::vector<double> segmentBits, double nullBits, double cpuSeconds) {
  PieceFit fit(TracePiece(boundaries.front(), boundaries.back()));
  fit.boundingBoxVolume = 1234.5;
  fit.nullBits = nullBits;
  fit.cpuSeconds = cpuSeconds;
  for (size_t s = 0; s + 1 < boundaries.size(); s++) {
    fit.totalBits += segmentBits[s];
    fit.controlPolygons.push_back(
        {trace[boundaries[s]].getPosition(), trace[boundaries[s + 1]].getPosition()});
  }
  fit.controlPolygons.back().insert(fit.controlPolygons.back().begin() + 1, Point<double>(2, 2, 2));
  fit.boundaries = std::move(boundaries);
  fit.segmentBits = std::move(segmentBits);
  return fit;
}

std::string reportOf(const Parameters& parameters, const InputFacts& input,
                     const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits) {
  std::ostringstream report;
  FitReport(parameters, input, trace, fits).write(report);
  return report.str();
}

TEST(FitReport, OnePieceIsWrittenInTheClassicLayout) {
  const std::vector<TraceResidue> trace = sixResidues();
  const std::vector<PieceFit> fits = {fitOf(trace, {0, 2, 5}, {60.5, 90}, 200, 0.25)};
  EXPECT_EQ(reportOf(degreeTwo(false), InputFacts(), trace, fits),
            "Using structure file: made/up.pdb\n"
            "Number of residues: 6\n"
            "Doing a BEZIER segmentation ...\n\n"
            "Bounding box volume: 1234.5\n"
            "Null Model Fit: 200 bits.\n"
            "Bits per residue: 40\n\n"
            "Bezier model fit: 150.5 bits.\n"
            "Bits per residue: 30.1\n\n"
            "# of segments: 2\n\n"
            "CPU time used: 0.25 secs.\n\n" +
                TABLE_HEAD +
                "              1            A 1            A 3              3           60.5" +
                GAP + "(0, 1, 0)\n" + BELOW + "(8, 1, 0)\n\n" +
                "              2            A 3            B 8              4             90" +
                GAP + "(8, 1, 0)" + GAP + "(2, 2, 2)\n" + BELOW + "(20, 1, 0)\n\n");
}

// Totals over the fitted pieces first; a single residue is named and left
// unfitted; the segments of the last piece go on from those of the first.
// The whole and each piece state how far their atoms lie from the curves:
// atom A 2, moved three off the end of its line after the fit, alone lies off.
TEST(FitReport, SplitRunStatesTotalsThenEachPiece) {
  std::vector<TraceResidue> trace = sixResidues();
  const std::vector<PieceFit> fits = {fitOf(trace, {0, 1, 2}, {30, 45}, 100, 0.5),
                                      PieceFit(TracePiece(3, 3)),
                                      fitOf(trace, {4, 5}, {12}, 20, 0.25)};
  trace[1] = TraceResidue("A", "2", "ALA", Point<double>(4, 4, 0));
  const std::string text = reportOf(degreeTwo(true), InputFacts(), trace, fits);
  const std::string totals =
      "Doing a BEZIER segmentation ...\n\n"
      "Pieces: 3 (1 of a single residue, not fitted)\n"
      "Residues fitted: 5\n\n"
      "Null Model Fit: 120 bits.\n"
      "Bits per residue: 40\n\n"
      "Bezier model fit: 87 bits.\n"
      "Bits per residue: 29\n\n"
      "# of segments: 3\n\n"
      "RMS deviation from the curves: 1.34164 A.\n"
      "Largest deviation: 3 A.\n\n"
      "CPU time used: 0.75 secs.\n\n"
      "Piece 1: A 1 - A 3 (3 residues)\n"
      "Bounding box volume: 1234.5\n"
      "Null Model Fit: 100 bits.\n"
      "Bits per residue: 50\n\n"
      "Bezier model fit: 75 bits.\n"
      "Bits per residue: 37.5\n\n"
      "# of segments: 2\n\n"
      "RMS deviation from the curves: 1.73205 A.\n"
      "Largest deviation: 3 A.\n\n";
  EXPECT_NE(text.find(totals), std::string::npos) << text;
  const std::string lastPieces =
      "Piece 2: A 3A (1 residue): not fitted\n\n"
      "Piece 3: B 7 - B 8 (2 residues)\n"
      "Bounding box volume: 1234.5\n"
      "Null Model Fit: 20 bits.\n"
      "Bits per residue: 20\n\n"
      "Bezier model fit: 12 bits.\n"
      "Bits per residue: 12\n\n"
      "# of segments: 1\n\n"
      "RMS deviation from the curves: 0 A.\n"
      "Largest deviation: 0 A.\n\n"
      "CPU time used: 0.25 secs.\n\n" +
      TABLE_HEAD + "              3            B 7            B 8              2             12" +
      GAP + "(16, 1, 0)" + GAP + "(2, 2, 2)\n" + BELOW + "(20, 1, 0)\n\n";
  ASSERT_GE(text.size(), lastPieces.size());
  EXPECT_EQ(text.substr(text.size() - lastPieces.size()), lastPieces);
  EXPECT_NE(text.find("              2            A 2            A 3"), std::string::npos);
}

struct HeadCase {
  const char* what;
  std::optional<long> model;
  std::vector<std::string> chains;
  std::optional<double> minPlddt;
  std::vector<int> leftOutStretches;
  std::vector<int> controlPoints;
  std::string expected;
};

// What follows "Using structure file:": the model and chains only when the
// run chose them, the residues left out for their confidence with their
// singulars, and the kind of segmentation by the curves tried.
TEST(FitReport, RunHeadStatesWhatTheRunChose) {
  const std::vector<HeadCase> cases = {
      {"classic", {}, {}, {}, {}, {0, 1, 2}, "Doing a BEZIER"},
      {"lines only", {}, {}, {}, {}, {0}, "Doing a LINEAR"},
      {"chains chosen", {}, {"B"}, {}, {}, {0}, "Model: 2\nChains: A B\nNumber of residues: 6\n"},
      {"model chosen", 2, {}, {}, {}, {0}, "Model: 2\nChains: A B\nNumber of residues: 6\n"},
      {"one left out",
       {},
       {},
       70,
       {1},
       {0},
       "Left out for a confidence below 70: 1 residue in 1 stretch (B-factor)\n"},
      {"several left out",
       {},
       {},
       62.5,
       {3, 1},
       {0},
       "Left out for a confidence below 62.5: 4 residues in 2 stretches (B-factor)\n"},
  };
  for (const HeadCase& c : cases) {
    Parameters parameters = degreeTwo(false);
    parameters.model = c.model;
    parameters.chains = c.chains;
    parameters.minPlddt = c.minPlddt;
    parameters.controlPoints = c.controlPoints;
    InputFacts input;
    input.model = "2";
    input.chains = {"A", "B"};
    input.confidenceSource = "B-factor";
    for (int residues : c.leftOutStretches)
      input.lowConfidence.push_back({"A", "", "", "", "", residues});
    std::ostringstream head;
    FitReport::writeRunHead(head, parameters, input, 6);
    EXPECT_NE(head.str().find(c.expected), std::string::npos) << c.what << ":\n" << head.str();
    const bool statesModel = c.model || !c.chains.empty();
    EXPECT_EQ(head.str().find("Model:") != std::string::npos, statesModel) << c.what;
    EXPECT_EQ(head.str().find("Left out") != std::string::npos, c.minPlddt.has_value()) << c.what;
  }
}

}  // namespace
