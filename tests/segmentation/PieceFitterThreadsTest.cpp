// The stretches of one piece shared out over threads give the fit of one
// thread, bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "libvorn/Point.h"
#include "segmentation/CodeLengthSearch.h"
#include "segmentation/PieceFitter.h"
#include "segmentation/TracePiece.h"

namespace {

using vorn::Point;

// Degree 3 gives the counts {0, 1, 2} and the string "012". Each count becomes a single character,
// so this holds for degrees up to 10.
FitOptions options(int maxDegree) {
  FitOptions fitting;
  for (int count = 0; count < maxDegree; count++) {
    fitting.controlPoints.push_back(count);
    fitting.controlString += static_cast<char>('0' + count);
  }
  fitting.maxDegree = maxDegree;
  return fitting;
}

// Helices joined by stretches of random walk, 3.8 angstrom steps, plus a
// straight run: curves and straight lines for every model to win somewhere.
std::vector<Point<double>> trace(int atoms, unsigned seed) {
  // The seed fixes the walk, so the serial and the shared fit see the same points.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<Point<double>> points;
  Point<double> at(0, 0, 0);
  while (static_cast<int>(points.size()) < atoms) {
    // The size is a multiple of 12 here, so atoms 0 to 11 are helix, 12 to 23 walk, 24 to 35
    // straight, and 36 starts a helix again. A trace of 40 atoms ends four atoms into that second
    // helix.
    int element = static_cast<int>(points.size()) / 12 % 3;
    for (int i = 0; i < 12 && static_cast<int>(points.size()) < atoms; i++) {
      double dx = 0;
      double dy = 0;
      double dz = 0;
      if (element == 0) {
        // The size is the index of the atom about to be placed; the step is the difference between
        // its helix position and the one before, 100 degrees back.
        double angle = (points.size() * 100.0) * M_PI / 180.0;
        dx = 2.3 * std::cos(angle) - 2.3 * std::cos(angle - 100.0 * M_PI / 180.0);
        dy = 2.3 * std::sin(angle) - 2.3 * std::sin(angle - 100.0 * M_PI / 180.0);
        dz = 1.5;
      } else if (element == 1) {
        dx = unit(random);
        dy = unit(random);
        dz = unit(random);
      } else {
        dx = 1;
        dy = 0.5;
        dz = 0.25;
      }
      // Scales each step to 3.8 whatever its direction: the straight step (1, 0.5, 0.25) is about
      // 1.146 long and is multiplied by about 3.317.
      double scale = 3.8 / std::sqrt(dx * dx + dy * dy + dz * dz);
      at = Point<double>(at.x() + dx * scale, at.y() + dy * scale, at.z() + dz * scale);
      points.push_back(at);
    }
  }
  return points;
}

// Doubles are compared exactly, since a tolerance would hide a result that depends on the thread
// count. The polygon counts are asserted first because the loop indexes both lists; a failure
// there leaves this helper but not the calling test.
void expectSameFit(const PieceFit& expected, const PieceFit& actual) {
  EXPECT_EQ(expected.totalBits, actual.totalBits);
  EXPECT_EQ(expected.nullBits, actual.nullBits);
  EXPECT_EQ(expected.boundaries, actual.boundaries);
  EXPECT_EQ(expected.segmentBits, actual.segmentBits);
  ASSERT_EQ(expected.controlPolygons.size(), actual.controlPolygons.size());
  for (size_t k = 0; k < expected.controlPolygons.size(); k++) {
    EXPECT_EQ(expected.controlPolygons[k], actual.controlPolygons[k]) << "segment " << k;
  }
}

TEST(SharedStretches, EveryThreadCountGivesTheFitOfOneThread) {
  struct Case {
    int atoms;
    int maxDegree;
    int threads;
  };
  // Traces shorter than the threads, a little longer, and long enough that
  // the threads overtake each other many times over.
  const Case cases[] = {{2, 3, 2},   {3, 3, 4},   {5, 2, 3},   {40, 3, 2},
                        {300, 3, 2}, {300, 3, 3}, {300, 1, 2}, {300, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.atoms << " atoms, degree " << c.maxDegree << ", " << c.threads << " threads");
    std::vector<Point<double>> points = trace(c.atoms, 7);
    PieceFitter fitter(options(c.maxDegree), points);
    // The last index is inclusive, hence atoms - 1.
    TracePiece whole(0, c.atoms - 1);
    expectSameFit(fitter.fit(whole, 1), fitter.fit(whole, c.threads));
  }
}

TEST(SharedStretches, ChosenStretchesHoldTheSerialLengths) {
  std::vector<Point<double>> points = trace(200, 11);
  Coordinates coordinates;
  for (const Point<double>& p : points) coordinates.push_back(p.coordinates());
  CodeLengthSearch search(coordinates, options(3), 1e6);
  CodeLengthMatrix serial = search.emptyMatrix(true);
  search.fillForSegmentation(serial, 1);
  CodeLengthMatrix shared = search.emptyMatrix(true);
  search.fillForSegmentation(shared, 2);
  SegmentationResult expected = serial.shortestSegmentation();
  SegmentationResult actual = shared.shortestSegmentation();
  EXPECT_EQ(expected.first, actual.first);
  // The loop below looks up both matrices at the expected boundaries, which makes sense only if
  // both fills chose the same ones.
  ASSERT_EQ(expected.second, actual.second);
  // Neighbouring boundaries name one stretch: {0, 12, 35} would compare entries (0, 12) and (12,
  // 35). Entries off the chosen segmentation are not compared.
  for (size_t k = 1; k < expected.second.size(); k++) {
    int i = expected.second[k - 1];
    int j = expected.second[k];
    EXPECT_EQ(serial.get(i, j), shared.get(i, j)) << i << " .. " << j;
  }
}

TEST(SharedStretches, SplitPiecesShareTheThreadsLeftOver) {
  std::vector<Point<double>> points = trace(120, 5);
  PieceFitter fitter(options(3), points);
  // Two pieces with four threads leave two threads beyond one per piece; the pieces share no atom.
  std::vector<TracePiece> pieces = {TracePiece(0, 59), TracePiece(60, 119)};
  std::vector<PieceFit> one = fitter.fitAll(pieces, 1);
  std::vector<PieceFit> four = fitter.fitAll(pieces, 4);
  ASSERT_EQ(one.size(), four.size());
  // Fits are matched by position, so the results must come back in the same order for both thread
  // counts.
  for (size_t k = 0; k < one.size(); k++) expectSameFit(one[k], four[k]);
}

}  // namespace
