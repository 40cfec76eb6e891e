#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "core/StandardForm.h"
#include "helpers/RunTool.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "results/Protein.h"
#include "results/Structure.h"
#include "segmentation/Message.h"

namespace fs = std::filesystem;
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

std::vector<Point<double>> randomWalk(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<Point<double>> points = {Point<double>(12.5, -3.25, 40.0)};
  for (int k = 1; k < n; k++) {
    Point<double> direction(step(generator), step(generator), step(generator));
    double length = std::sqrt(direction * direction);
    points.push_back(points.back() + direction * (3.8 / length));
  }
  return points;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

using CanonicalFrame = InScratchDirectory;

TEST_F(CanonicalFrame, PutsFirstLastAndSecondPointsInPlace) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::vector<Point<double>> points = randomWalk(25, seed);
    Structure structure(points);
    Parameters parameters = parametersOfDegree(3);
    StandardForm form(parameters, &structure);
    form.transform();
    Coordinates canonical = structure.getCoordinates();
    const double tolerance = 1e-9;
    EXPECT_NEAR(canonical[0][0], 0, tolerance);
    EXPECT_NEAR(canonical[0][1], 0, tolerance);
    EXPECT_NEAR(canonical[0][2], 0, tolerance);
    EXPECT_NEAR(canonical.back()[1], 0, tolerance);
    EXPECT_NEAR(canonical.back()[2], 0, tolerance);
    Coordinates original;
    for (const auto& p : points) original.push_back({p.x(), p.y(), p.z()});
    EXPECT_NEAR(canonical.back()[0], distance(original[0], original.back()), tolerance);
    EXPECT_NEAR(canonical[1][2], 0, tolerance);
    EXPECT_GE(canonical[1][1], -tolerance);
    for (size_t a = 0; a < original.size(); a += 3) {
      for (size_t b = a + 1; b < original.size(); b += 5) {
        EXPECT_NEAR(distance(canonical[a], canonical[b]), distance(original[a], original[b]),
                    tolerance);
      }
    }
    const vorn::Matrix<double>& m = form.getTransformation();
    EXPECT_EQ(m[3][0], 0);
    EXPECT_EQ(m[3][1], 0);
    EXPECT_EQ(m[3][2], 0);
    EXPECT_EQ(m[3][3], 1);
    for (size_t k = 0; k < points.size(); k++) {
      Point<double> moved = vorn::geometry::transform(points[k], m);
      EXPECT_NEAR(moved.x(), canonical[k][0], tolerance);
      EXPECT_NEAR(moved.y(), canonical[k][1], tolerance);
      EXPECT_NEAR(moved.z(), canonical[k][2], tolerance);
    }
  }
}

// Points whose projection lies at the origin have no direction to turn:
// the step rotates by 0 instead of producing NaN.
TEST_F(CanonicalFrame, DegeneratePositionsRotateByZero) {
  std::vector<std::vector<Point<double>>> traces = {
      // last point on the Y axis after translation
      {Point<double>(1, 1, 1), Point<double>(2, 1, 3), Point<double>(1, 5, 1)},
      // second point on the X axis
      {Point<double>(0, 0, 0), Point<double>(2, 0, 0), Point<double>(4, 0, 0)},
      // every point the same
      {Point<double>(3, 3, 3), Point<double>(3, 3, 3), Point<double>(3, 3, 3)},
  };
  for (const auto& trace : traces) {
    Structure structure(trace);
    Parameters parameters = parametersOfDegree(2);
    StandardForm form(parameters, &structure);
    form.transform();
    for (const auto& point : structure.getCoordinates()) {
      for (double value : point) EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_NEAR(structure.getCoordinates().back()[1], 0, 1e-12);
    EXPECT_NEAR(structure.getCoordinates().back()[2], 0, 1e-12);
  }
  // A second point on the negative Y side is turned by pi about X.
  Structure structure(std::vector<Point<double>>{Point<double>(0, 0, 0), Point<double>(1, -2, 0),
                                                 Point<double>(5, 0, 0)});
  Parameters parameters = parametersOfDegree(2);
  StandardForm form(parameters, &structure);
  form.transform();
  EXPECT_NEAR(structure.getCoordinates()[1][1], 2, 1e-12);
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

// A flat or straight trace has sides of zero length; each side counts as the
// accuracy of a coordinate instead, so the null model stays finite.
TEST_F(NullModel, FlatAndStraightTracesHaveAPositiveVolume) {
  std::vector<Point<double>> straight;
  for (int k = 0; k < 6; k++) straight.push_back(Point<double>(2 * k, 1, 1));
  Structure structure(straight);
  Parameters parameters = parametersOfDegree(3);
  StandardForm form(parameters, &structure);
  form.transform();
  form.boundingBox();
  EXPECT_NEAR(form.getVolume(), 10 * 0.001 * 0.001, 1e-15);
}

TEST(ShortestSegmentation, TiesAndCuts) {
  // N = 2: one stretch.
  CodeLengthMatrix two(2, 30);
  two.set(0, 1, 7.5);
  EXPECT_EQ(two.shortestSegmentation(), SegmentationResult(7.5, {0, 1}));

  // Five residues whose cheapest cut is at residue 2.
  CodeLengthMatrix five(5, 30);
  for (int i = 0; i < 5; i++)
    for (int j = i + 1; j < 5; j++) five.set(i, j, 10.0 * (j - i));
  five.set(0, 2, 3);
  five.set(2, 4, 4);
  EXPECT_EQ(five.shortestSegmentation(), SegmentationResult(7, {0, 2, 4}));

  // Cutting costs exactly as much as not cutting: the single stretch stays.
  CodeLengthMatrix tie(3, 30);
  tie.set(0, 1, 2);
  tie.set(1, 2, 3);
  tie.set(0, 2, 5);
  EXPECT_EQ(tie.shortestSegmentation(), SegmentationResult(5, {0, 2}));

  // Two equal cuts: the earlier one wins.
  CodeLengthMatrix earliest(4, 30);
  for (int i = 0; i < 4; i++)
    for (int j = i + 1; j < 4; j++) earliest.set(i, j, 100);
  earliest.set(0, 1, 1);
  earliest.set(1, 3, 1);
  earliest.set(0, 2, 1);
  earliest.set(2, 3, 1);
  EXPECT_EQ(earliest.shortestSegmentation(), SegmentationResult(2, {0, 1, 3}));
}

TEST(ShortestSegmentation, NeverChoosesAStretchThatWasNotFitted) {
  // A long trace whose fitted total passes the length shown for unfitted
  // stretches still gets a segmentation of fitted stretches.
  const int n = 200;
  CodeLengthMatrix matrix(n, 30);
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j <= matrix.lastEnd(i); j++) matrix.set(i, j, 20000.0 * (j - i));
  matrix.setUnpriced(0, 1);
  matrix.set(0, 2, 40000);
  SegmentationResult result = matrix.shortestSegmentation();
  EXPECT_GT(result.first, CodeLengthMatrix::UNFITTED_LENGTH);
  for (size_t k = 1; k < result.second.size(); k++) {
    EXPECT_TRUE(matrix.isFitted(result.second[k - 1], result.second[k]));
  }
  EXPECT_EQ(matrix.get(0, 1), CodeLengthMatrix::UNFITTED_LENGTH);
  EXPECT_EQ(matrix.get(0, 30), CodeLengthMatrix::UNFITTED_LENGTH);
  EXPECT_EQ(matrix.get(5, 5), 0);
  EXPECT_EQ(matrix.get(7, 3), 0);
}

TEST(CodeLengthMatrixTable, WritesEveryEntryInFieldsOfNine) {
  CodeLengthMatrix matrix(3, 2);
  matrix.set(0, 1, 12.34567);
  matrix.set(1, 2, 3);
  std::ostringstream out;
  matrix.writeTable(out);
  EXPECT_EQ(out.str(),
            "    0.000   12.3461000000.000\n"
            "    0.000    0.000    3.000\n"
            "    0.000    0.000    0.000\n");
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
