// The longest segment a fit may choose (FitOptions::maxSegmentLength): an
// ideal helix longer than the tool's 30 residues is cut only when the limit
// makes it, and limits beyond the tabled counts of the pricing give the same
// segmentation bounded as in a full fill of the matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "libvorn/Point.h"
#include "segmentation/CodeLengthSearch.h"
#include "segmentation/PieceFitter.h"
#include "segmentation/TracePiece.h"
#include "support/Refusal.h"

namespace {

using vorn::Point;

FitOptions degreeThree(int maxSegmentLength) {
  FitOptions fitting;
  fitting.controlPoints = {0, 1, 2};
  fitting.controlString = "012";
  fitting.maxDegree = 3;
  fitting.maxSegmentLength = maxSegmentLength;
  return fitting;
}

// The C-alpha trace of an ideal alpha helix: 1.5 A rise, 2.3 A radius and
// 100 degrees a residue, 3.8 A from one residue to the next.
std::vector<Point<double>> idealHelix(int residues) {
  std::vector<Point<double>> points;
  for (int k = 0; k < residues; k++) {
    double angle = k * 100.0 * M_PI / 180.0;
    points.emplace_back(2.3 * std::cos(angle), 2.3 * std::sin(angle), 1.5 * k);
  }
  return points;
}

// A helix, a bent strand and a helix again, so that the long segments of a
// wide limit compete with the cuts between elements.
std::vector<Point<double>> helixStrandHelix() {
  std::vector<Point<double>> points = idealHelix(70);
  Point<double> end = points.back();
  for (int k = 1; k <= 20; k++) {
    double bend = k < 10 ? 0 : (k - 10) * 0.3;
    points.emplace_back(end.x() + 3.3 * k, end.y() + 1.0 * (k % 2) + 2.0 * bend, end.z() + bend);
  }
  end = points.back();
  for (const Point<double>& p : idealHelix(50)) {
    points.emplace_back(end.x() + 4.0 + p.y(), end.y() + p.x(), end.z() - p.z());
  }
  return points;
}

PieceFit fitWhole(const std::vector<Point<double>>& trace, const FitOptions& options) {
  return PieceFitter(options, trace).fit(TracePiece(0, static_cast<int>(trace.size()) - 1));
}

int longestSegment(const PieceFit& fit) {
  int longest = 0;
  for (size_t s = 0; s + 1 < fit.boundaries.size(); s++) {
    longest = std::max(longest, fit.boundaries[s + 1] - fit.boundaries[s] + 1);
  }
  return longest;
}

TEST(LongestSegment, TheToolsThirtyCutsASixtyResidueHelixWhereSixtyKeepsItWhole) {
  const std::vector<Point<double>> helix = idealHelix(60);
  PieceFit thirty = fitWhole(helix, degreeThree(30));
  PieceFit sixty = fitWhole(helix, degreeThree(60));
  // A boundary belongs to both neighbours: 30 residues reach from 0 to 29.
  EXPECT_EQ(thirty.boundaries, (std::vector<int>{0, 1, 30, 59}));
  EXPECT_EQ(sixty.boundaries, (std::vector<int>{0, 59}));
  EXPECT_LT(sixty.totalBits, thirty.totalBits);
}

TEST(LongestSegment, NoSegmentOutgrowsTheLimit) {
  const std::vector<Point<double>> trace = helixStrandHelix();
  for (int limit : {3, 12, 30, 45}) {
    PieceFit fit = fitWhole(trace, degreeThree(limit));
    EXPECT_LE(longestSegment(fit), limit) << "limit " << limit;
    EXPECT_GT(longestSegment(fit), 2) << "limit " << limit;
  }
}

// A verbose fit fills every entry of the band without abandoning a fit; the
// others abandon fits on a bound priced from tables below 64 points and
// worked out in full above. Both must choose the same segments.
TEST(LongestSegment, BoundedFillMatchesTheFullFillBeyondTheTabledCounts) {
  const std::vector<Point<double>> trace = helixStrandHelix();
  for (int limit : {30, 63, 64, 65, 100}) {
    FitOptions bounded = degreeThree(limit);
    FitOptions full = bounded;
    full.verbose = 1;
    PieceFit quick = fitWhole(trace, bounded);
    PieceFit exact = fitWhole(trace, full);
    EXPECT_EQ(quick.boundaries, exact.boundaries) << "limit " << limit;
    EXPECT_EQ(quick.segmentBits, exact.segmentBits) << "limit " << limit;
    EXPECT_EQ(quick.totalBits, exact.totalBits) << "limit " << limit;
    PieceFit shared = PieceFitter(bounded, trace).fit(TracePiece(0, int(trace.size()) - 1), 2);
    EXPECT_EQ(shared.boundaries, exact.boundaries) << "limit " << limit;
    EXPECT_EQ(shared.totalBits, exact.totalBits) << "limit " << limit;
  }
}

TEST(LongestSegment, AFitOfNoCurveOrOfAnAbsurdBandIsRefused) {
  const std::vector<Point<double>> helix = idealHelix(10);
  for (int limit : {-1, 0, 2, 1001}) {
    try {
      fitWhole(helix, degreeThree(limit));
      ADD_FAILURE() << "limit " << limit << " was fitted";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.kind(), RefusalKind::REQUEST);
      EXPECT_EQ(refusal.reason(),
                "the longest segment is " + std::to_string(limit) + " residues; it is 3 to 1000");
    }
  }
}

}  // namespace
