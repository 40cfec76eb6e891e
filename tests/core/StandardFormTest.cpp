#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/StandardForm.h"
#include "helpers/RandomWalk.h"
#include "helpers/RunTool.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "results/Protein.h"
#include "results/Structure.h"
#include "segmentation/CanonicalFrame.h"
#include "segmentation/Message.h"

namespace fs = std::filesystem;
using testing_support::randomWalk;
using vorn::Point;

namespace {

// Every test runs in a scratch directory of its own: the fitting run writes
// its report under output/.
class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fs::current_path();
    scratch = testing_support::makeScratchDirectory("standardform");
    fs::create_directories(scratch / "output");
    fs::current_path(scratch);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(scratch);
  }
  fs::path previous, scratch;
};

Parameters parametersOfDegree(int maxDegree) {
  Parameters parameters;
  parameters.pdbFile = "trace.pdb";
  parameters.maxDegree = maxDegree;
  for (int count = 0; count < maxDegree; count++) parameters.controlPoints.push_back(count);
  return parameters;
}

// StandardForm shows the orientation a step at a time; its steps land where
// the fitting unit lands in one call, bit for bit.
using Orientation = InScratchDirectory;

TEST_F(Orientation, StepByStepIsTheCanonicalFrameOfTheTrace) {
  for (unsigned seed : {1u, 2u}) {
    std::vector<Point<double>> points = randomWalk(25, seed);
    Structure structure(points);
    Parameters parameters = parametersOfDegree(3);
    StandardForm form(parameters, &structure);
    form.transform();
    form.boundingBox();
    FitObserver silent;
    CanonicalFrame frame = CanonicalFrame::of(points, FitOptions(), silent);
    EXPECT_EQ(structure.getCoordinates(), frame.getCoordinates());
    for (int row = 0; row < 4; row++) {
      for (int column = 0; column < 4; column++) {
        EXPECT_EQ(form.getTransformation()[row][column], frame.getTransformation()[row][column]);
      }
    }
    EXPECT_EQ(form.getVolume(), frame.getVolume());
  }
}

using NullModel = InScratchDirectory;

TEST_F(NullModel, BoundingBoxAndBitsPerResidue) {
  std::vector<Point<double>> points = randomWalk(12, 7);
  Structure structure(points);
  Parameters parameters = parametersOfDegree(1);
  StandardForm form(parameters, &structure);
  form.transform();
  form.boundingBox();
  double volume = form.getVolume();
  form.fitNullModel();
  std::string report = testing_support::readWholeFile("output/trace-linear-fit.log");
  std::ostringstream expected;
  double length = Message::encodeUsingNullModel(volume, 0.001) * 11;
  expected << "Null Model Fit: " << length << " bits.\nBits per residue: " << length / 11 << "\n\n";
  EXPECT_NE(report.find(expected.str()), std::string::npos) << report;
  EXPECT_NEAR(length / 11, std::log2(volume) + 29.897352853986263, 1e-9);
}

using BezierMatrix = InScratchDirectory;

// The form's trace oriented and its Bezier matrix filled in full.
const CodeLengthMatrix& wholeBezierMatrix(StandardForm& form) {
  form.transform();
  form.boundingBox();
  form.computeCodeLengthMatrixBezier();
  return form.getCodeLengthMatrix();
}

TEST_F(BezierMatrix, FitsStretchesOfAtMostThirtyPoints) {
  Structure structure(randomWalk(40, 11));
  Parameters parameters = parametersOfDegree(2);
  StandardForm form(parameters, &structure);
  const CodeLengthMatrix& matrix = wholeBezierMatrix(form);
  EXPECT_TRUE(matrix.isFitted(0, 29));
  EXPECT_LT(matrix.get(0, 29), CodeLengthMatrix::UNFITTED_LENGTH);
  EXPECT_FALSE(matrix.isFitted(0, 30));
  EXPECT_EQ(matrix.get(0, 30), CodeLengthMatrix::UNFITTED_LENGTH);
  EXPECT_EQ(matrix.get(9, 39), CodeLengthMatrix::UNFITTED_LENGTH);
  EXPECT_TRUE(matrix.isFitted(10, 39));
}

// Every stretch of a protein's trace is fitted, and the segmentation's
// length is the sum of its stretches'.
void expectEveryStretchFittedAndSummed(const fs::path& file, int residues) {
  vorn::BrookhavenPDBParser parser;
  std::unique_ptr<vorn::ProteinStructure> parsed(parser.getStructure(file.string()));
  parsed->select(vorn::CASelector());
  Protein protein(parsed.get());
  Parameters parameters = parametersOfDegree(3);
  StandardForm form(parameters, &protein);
  const CodeLengthMatrix& matrix = wholeBezierMatrix(form);
  int n = form.getNumberOfResidues();
  ASSERT_EQ(n, residues);
  for (int i = 0; i < n; i++) {
    for (int j = i + 1; j <= matrix.lastEnd(i); j++) {
      ASSERT_TRUE(matrix.isFitted(i, j)) << i << " " << j;
      ASSERT_TRUE(std::isfinite(matrix.get(i, j)));
    }
  }
  SegmentationResult result = form.optimalSegmentation();
  double sum = 0;
  for (size_t k = 1; k < result.second.size(); k++) {
    sum += matrix.get(result.second[k - 1], result.second[k]);
  }
  EXPECT_DOUBLE_EQ(result.first, sum);
  EXPECT_EQ(result.second.front(), 0);
  EXPECT_EQ(result.second.back(), n - 1);
}

// Lysozyme from the real data beside the project, when it is there, and the
// bundled example's chain, which every checkout holds.
TEST_F(BezierMatrix, ProteinFitsEveryStretchAndAddsUp) {
  const std::pair<fs::path, int> proteins[] = {
      {fs::path(TRACEFIT_DATA_DIR) / "1hel.pdb", 129},
      {fs::path(TRACEFIT_SOURCE_DIR) / "tests/fixtures/plddt/5eep-plddt.pdb", 140}};
  for (const auto& [file, residues] : proteins) {
    if (!fs::exists(file)) continue;
    SCOPED_TRACE(file.string());
    expectEveryStretchFittedAndSummed(file, residues);
  }
}

// The segmentation found from the stretches it needs is the one found from
// the whole matrix, bit for bit: total, boundaries and the lengths of the
// chosen stretches. Some stretch is abandoned on the way, or the search
// would be the whole matrix again.
TEST_F(BezierMatrix, SegmentationFromTheNeededStretchesIsThatOfTheWholeMatrix) {
  // A random walk that runs into an alpha helix (100 degrees and 1.5
  // angstrom per residue on a radius of 2.3).
  std::vector<Point<double>> walkThenHelix = randomWalk(30, 5);
  Point<double> axis = walkThenHelix.back() - Point<double>(2.3, 0, 0);
  for (int i = 1; i <= 40; i++) {
    double angle = i * 100.0 * M_PI / 180.0;
    Point<double> turn(2.3 * std::cos(angle), 2.3 * std::sin(angle), 1.5 * i);
    walkThenHelix.push_back(axis + turn);
  }
  std::vector<std::pair<std::string, std::vector<Point<double>>>> traces = {
      {"random walk", randomWalk(70, 21)},
      {"walk then helix", walkThenHelix},
      {"two points", randomWalk(2, 3)}};
  for (const auto& [name, points] : traces) {
    for (int maxDegree = 1; maxDegree <= 3; maxDegree++) {
      std::string where = name + " at degree " + std::to_string(maxDegree);
      Parameters parameters = parametersOfDegree(maxDegree);
      Structure whole(points), needed(points);
      StandardForm wholeForm(parameters, &whole), neededForm(parameters, &needed);
      for (StandardForm* form : {&wholeForm, &neededForm}) {
        form->transform();
        form->boundingBox();
      }
      wholeForm.computeCodeLengthMatrixBezier();
      neededForm.computeCodeLengthsForSegmentation();
      SegmentationResult expected = wholeForm.optimalSegmentation();
      SegmentationResult found = neededForm.optimalSegmentation();
      EXPECT_EQ(found.first, expected.first) << where;
      ASSERT_EQ(found.second, expected.second) << where;
      const CodeLengthMatrix& wholeMatrix = wholeForm.getCodeLengthMatrix();
      const CodeLengthMatrix& neededMatrix = neededForm.getCodeLengthMatrix();
      for (size_t k = 1; k < found.second.size(); k++) {
        int a = found.second[k - 1], b = found.second[k];
        EXPECT_EQ(neededMatrix.get(a, b), wholeMatrix.get(a, b)) << where;
      }
      if (points.size() < 30) continue;
      bool anyAbandoned = false;
      for (int i = 0; i < neededForm.getNumberOfResidues(); i++) {
        for (int j = i + 1; j <= neededMatrix.lastEnd(i); j++) {
          if (neededMatrix.get(i, j) != wholeMatrix.get(i, j)) anyAbandoned = true;
        }
      }
      EXPECT_TRUE(anyAbandoned) << where;
    }
  }
}

}  // namespace
