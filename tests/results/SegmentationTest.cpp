/*
 * Checks that a Segmentation stores its coordinate count and curves, derives curve lengths from
 * them, and copies by value. Most tests build it from the same three joined curves, so one set of
 * hand-computed numbers serves them all. The statistics tests first change into a temporary
 * directory, because the statistics file is opened under a relative path. One test prepares the
 * target folder and reads the appended lines back; the other leaves it out and captures the
 * warning on standard output. A last test covers copying an Identifier.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestStructures.h"
#include "results/Identifier.h"
#include "results/Segmentation.h"

using namespace testing_structures;

namespace {

BezierCurve<double> curveThrough(std::vector<vorn::Point<double>> points) {
  return BezierCurve<double>(points);
}

// A curve's degree is its number of control points less one, so 2, 2 and 4 points give degrees 1,
// 1 and 3. Each curve starts where the one before it ends, at (3, 4, 0) and then (3, 4, 1).
std::vector<BezierCurve<double>> degreesOneOneThree() {
  return {curveThrough({{0, 0, 0}, {3, 4, 0}}), curveThrough({{3, 4, 0}, {3, 4, 1}}),
          curveThrough({{3, 4, 1}, {4, 4, 1}, {5, 5, 1}, {6, 4, 2}})};
}

}  // namespace

TEST(Segmentation, KeepsCurvesWithTheirLengths) {
  Segmentation segmentation(40, degreesOneOneThree());
  EXPECT_EQ(segmentation.getNumberOfCoordinates(), 40);
  ASSERT_EQ(segmentation.getBezierCurves().size(), 3u);
  std::vector<double> lengths = segmentation.getBezierCurvesLengths();
  ASSERT_EQ(lengths.size(), 3u);
  // The first line runs from the origin to (3, 4, 0), a 3-4-5 triangle; the second climbs one unit
  // in z.
  EXPECT_NEAR(lengths[0], 5, 1e-9);
  EXPECT_NEAR(lengths[1], 1, 1e-9);
  // An arc lies between its chord and its control polygon.
  EXPECT_GT(lengths[2], std::sqrt(10.0));
  // The chord (3, 0, 1) gives the lower bound of about 3.16; the polygon's steps (1, 0, 0), (1, 1,
  // 0) and (1, -1, 1) give the upper bound of about 4.15.
  EXPECT_LT(lengths[2], 1 + std::sqrt(2.0) + std::sqrt(3.0));

  Segmentation empty(3, {});
  EXPECT_TRUE(empty.getBezierCurves().empty());
  EXPECT_TRUE(empty.getBezierCurvesLengths().empty());
}

TEST(Segmentation, CopiesAreIndependent) {
  Segmentation source(40, degreesOneOneThree());
  // The first argument is the null figure and the second the Bezier one, as the getters below
  // show; setTime likewise takes CPU time before wall time.
  source.setBitsPerResidue(30.5, 12.25);
  source.setTime(1.5, 0);
  source.setCoordinates({{1, 2, 3}});

  Segmentation copy = source;
  copy.setBitsPerResidue(1, 2);
  copy.setTime(3, 4);
  copy.setCoordinates({});
  copy = copy;  // self-assignment changes nothing

  EXPECT_EQ(source.getNullBPR(), 30.5);
  EXPECT_EQ(source.getBezierBPR(), 12.25);
  EXPECT_EQ(source.getCPUTime(), 1.5);
  EXPECT_EQ(source.getWallTime(), 0);
  EXPECT_EQ(source.getCoordinates().size(), 1u);
  EXPECT_EQ(copy.getNullBPR(), 1);
  EXPECT_EQ(copy.getWallTime(), 4);
  EXPECT_EQ(copy.getBezierCurves().size(), 3u);
}

TEST(Segmentation, PrintNumberOfSegmentsAppendsOneLinePerCall) {
  TemporaryDirectory directory;
  // Printing does not create this folder, so the test has to make both levels before the first
  // call.
  std::filesystem::create_directories("experiments/segmentations");
  Segmentation segmentation(40, degreesOneOneThree());
  segmentation.printNumberOfSegments("1abc", "3");
  segmentation.printNumberOfSegments("2xyz", "3");
  // The fields are right-aligned in ten columns: 40 coordinates, then 2, 0 and 1 curves of degree
  // one, two and three. The name comes before them without padding.
  std::string line = "        40         2         0         1         5\n";
  EXPECT_EQ(readFile("experiments/segmentations/stats-part4-3"), "1abc" + line + "2xyz" + line);
}

TEST(Segmentation, MissingStatisticsFolderWarnsOnce) {
  TemporaryDirectory directory(false);
  Segmentation segmentation(2, degreesOneOneThree());
  // Capture must begin before the first call, since a single warning is expected from the two
  // calls together.
  testing::internal::CaptureStdout();
  segmentation.printNumberOfSegments("1abc", "unwritable");
  segmentation.printNumberOfSegments("1abc", "unwritable");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: cannot write \"./experiments/segmentations/stats-part4-unwritable\"\n");
}

TEST(Identifier, KeepsAtomResidueAndChain) {
  Identifier id("CA", "52A", "B");
  Identifier copy = id;
  EXPECT_EQ(copy.getAtomID(), "CA");
  EXPECT_EQ(copy.getResidueID(), "52A");
  EXPECT_EQ(copy.getChainID(), "B");
}
