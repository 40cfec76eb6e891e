/*
 * Checks how a Structure moves its trace, dumps a transformation with its inverse, maps residue
 * numbers to indices and draws segment colours, and how a Protein scales those colours. Most tests
 * start from three fixed points whose moved positions can be worked out by hand. The colour tests
 * depend on the generator being seeded with the current second, so they compare exact values only
 * while the clock has not moved on. The dump test works in a temporary directory because its files
 * have relative names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "TestStructures.h"
#include "results/Protein.h"
#include "results/Structure.h"

using namespace testing_structures;

namespace {

std::vector<vorn::Point<double>> threePoints() {
  return {vorn::Point<double>(0, 0, 0), vorn::Point<double>(1, 2, 3),
          vorn::Point<double>(-4, 5, 6.5)};
}

// The offsets go in the last column, so the matrix acts on column vectors: (-4, 5, 6.5) moved by
// (1, 0, 0) becomes (-3, 5, 6.5).
vorn::Matrix<double> translation(double x, double y, double z) {
  vorn::Matrix<double> m = vorn::Matrix<double>::identity(4);
  m[0][3] = x;
  m[1][3] = y;
  m[2][3] = z;
  return m;
}

}  // namespace

TEST(Structure, TransformMovesTheCurrentTraceOnly) {
  Structure structure(threePoints());
  structure.transform(translation(1, 0, 0));
  Coordinates moved = structure.getCoordinates();
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[2], (std::array<double, 3>{-3, 5, 6.5}));
  EXPECT_EQ(moved[0], (std::array<double, 3>{1, 0, 0}));
  // The points given at construction stay available unmoved beside the current trace.
  EXPECT_EQ(structure.getCoordinatesPoints(), threePoints());

  // A 3 x 3 matrix is a linear map: a quarter turn about z.
  structure.transform(vorn::Matrix<double>({{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}));
  // Transformations accumulate: the first point went from (0, 0, 0) to (1, 0, 0), and the quarter
  // turn takes it on to (0, 1, 0). Starting again from the original point would leave it at the
  // origin.
  EXPECT_EQ(structure.getCoordinates()[0], (std::array<double, 3>{0, 1, 0}));
}

TEST(Structure, ValidateTransformationWritesThreeDumps) {
  TemporaryDirectory directory;
  Structure structure(threePoints());
  vorn::Matrix<double> m = translation(1, 2, 3);
  structure.transform(m);
  structure.validateTransformation(m);
  structure.validateTransformation(m);

  std::string inverseBlock =
      "\nInverse transformation matrix:\n"
      "1 0 0 -1 \n0 1 0 -2 \n0 0 1 -3 \n0 0 0 1 \n";
  // The matrix file is appended to, so two calls leave two blocks, each opening with an empty
  // line.
  EXPECT_EQ(readFile("transformation_matrices"), inverseBlock + inverseBlock);
  // Both dumps are truncated by each call: they hold the last call's lines.
  EXPECT_EQ(readFile("original_data_transform"), "1 2 3 \n2 4 6 \n-3 7 9.5 \n");
  // Applying the inverse brings back the starting points, for example (-3, 7, 9.5) less (1, 2, 3)
  // is (-4, 5, 6.5).
  EXPECT_EQ(readFile("inverse_transform"), "0 0 0 \n1 2 3 \n-4 5 6.5 \n");
}

TEST(Structure, PlainCoordinateSetRebuildsNothingAndCountsFromOne) {
  Structure structure(threePoints());
  Segmentation result = structure.reconstruct("1abc.pdb", "report", CodeLengthMatrix(3, 30), {},
                                              {0, 2}, "012", translation(0, 0, 0));
  EXPECT_TRUE(result.getBezierCurves().empty());
  // With only a plain coordinate set, identifiers are read as numbers counted from one, so "1" and
  // "10" give 0 and 9, even though this trace has just three points.
  EXPECT_EQ(structure.getEndPoints({"1", "10"}), std::make_pair(0, 9));
}

TEST(Structure, SegmentColorsFollowTheSeededGenerator) {
  Structure structure;
  // Read before the colours are drawn, so that an unchanged clock afterwards proves that both
  // seeds are the same second.
  std::time_t before = std::time(nullptr);
  std::vector<IntegerColor> colors = structure.generateSegmentColors(4);
  // The same seed again gives the same draws, red, green, blue per colour.
  srandom(static_cast<unsigned int>(before));
  std::vector<int> expected;
  // The divisor is the largest value rand() returns here, so a draw maps to 0..255 and is cut down
  // to an integer: 1073741824 gives 127.
  for (int k = 0; k < 12; k++) expected.push_back(static_cast<int>(rand() * 255.0 / 2147483647));
  std::time_t after = std::time(nullptr);

  ASSERT_EQ(colors.size(), 4u);
  for (const auto& color : colors) {
    for (int component : color) {
      EXPECT_GE(component, 0);
      EXPECT_LE(component, 255);
    }
  }
  // The range checks above hold for any seed and have already run; only the exact comparison
  // depends on the second.
  if (before != after) GTEST_SKIP() << "the clock moved on to another second";
  // Three draws make one colour: draw 7 is colour 2, component 1, its green.
  for (int k = 0; k < 12; k++) EXPECT_EQ(colors[k / 3][k % 3], expected[k]) << k;
}

TEST(Structure, ProteinColorsAreTheIntegerColorsScaled) {
  auto structure = buildStructure(chainRun("A", 1, 3));
  Protein protein(structure.get());
  EXPECT_TRUE(protein.generateProteinColors(0).empty());
  std::time_t before = std::time(nullptr);
  Coordinates colors = protein.generateProteinColors(5);
  std::vector<IntegerColor> integers = protein.generateSegmentColors(5);
  ASSERT_EQ(colors.size(), 5u);
  for (size_t k = 0; k < colors.size(); k++) {
    for (int c = 0; c < 3; c++) {
      EXPECT_GE(colors[k][c], 0.0);
      EXPECT_LE(colors[k][c], 1.0);
      // If the clock still shows the starting second, both calls above were seeded alike and their
      // colours must match component by component. Otherwise only the range checks count.
      if (std::time(nullptr) == before) {
        EXPECT_EQ(colors[k][c], integers[k][c] / 255.0);
      }
    }
  }
}
