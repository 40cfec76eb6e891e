// The samples composed a batch at a time on several threads are those one
// writer composes segment by segment.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "results/CurveSampleBatch.h"
#include "results/CurveSampleWriter.h"

namespace {

std::vector<BezierCurve<double>> randomCurves(int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-80, 80);
  std::vector<BezierCurve<double>> curves;
  for (int k = 0; k < count; k++) {
    std::vector<vorn::Point<double>> points(2 + k % 3);
    for (auto& point : points) point = {coordinate(random), coordinate(random), coordinate(random)};
    curves.emplace_back(points);
  }
  return curves;
}

TEST(CurveSampleBatch, GivesEverySegmentTheTextOfOneWriter) {
  const std::vector<BezierCurve<double>> curves = randomCurves(110);
  struct Case {
    size_t firstCurve;
    int threads;
  };
  // One thread, and threads whose batches end inside the run of curves.
  for (const Case& c : {Case{0, 1}, Case{5, 2}, Case{3, 3}}) {
    SCOPED_TRACE(testing::Message()
                 << "first curve " << c.firstCurve << ", " << c.threads << " threads");
    CurveSampleBatch batch("y", curves, c.firstCurve, c.threads);
    CurveSampleWriter writer("y");
    const int segments = static_cast<int>(curves.size() - c.firstCurve);
    for (int s = 1; s <= segments; s++) {
      ASSERT_EQ(batch.samplesOf(s), writer.samplesOf(s, curves[c.firstCurve + s - 1]))
          << "segment " << s;
    }
    // A segment asked for again after the batch has moved on.
    EXPECT_EQ(batch.samplesOf(1), writer.samplesOf(1, curves[c.firstCurve]));
  }
}

}  // namespace
