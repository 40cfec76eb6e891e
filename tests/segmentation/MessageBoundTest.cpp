#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "segmentation/Message.h"
#include "segmentation/MessageBound.h"

namespace {

// The deviations of one stretch and the length of its message as the fit
// computes it: the bits beside the deviations plus the normal model of the
// three components.
struct Stretch {
  std::vector<double> offPlane, offCurve, along;
  double fixedBits = 0;

  int count() const { return static_cast<int>(offPlane.size()); }
  double exactBits() const {
    return fixedBits +
           Message::encodeUsingNormalModel(offPlane.data(), offCurve.data(), along.data(), count());
  }
  double offPlaneSquares() const {
    double sum = 0;
    for (double d : offPlane) sum += d * d;
    return sum;
  }
};

// Counts on both sides of the tabled ones; spreads from none at all (the
// floored variance) through the usual to wider than the normal model takes.
Stretch randomStretch(std::mt19937 &generator) {
  const double spreads[] = {0.0, 1e-4, 0.05, 0.7, 2.5, 12.0};
  std::uniform_int_distribution<int> countOf(2, 120);
  std::uniform_int_distribution<int> spreadOf(0, 5);
  std::uniform_real_distribution<double> bits(0.0, 400.0);
  std::normal_distribution<double> unit(0.0, 1.0);
  Stretch stretch;
  const int count = countOf(generator);
  const double planeSpread = spreads[spreadOf(generator)];
  const double curveSpread = spreads[spreadOf(generator)];
  const double alongSpread = spreads[spreadOf(generator)];
  for (int k = 0; k < count; k++) {
    stretch.offPlane.push_back(planeSpread * unit(generator));
    stretch.offCurve.push_back(std::fabs(curveSpread * unit(generator)));
    stretch.along.push_back(3.8 + alongSpread * unit(generator));
  }
  stretch.fixedBits = bits(generator);
  return stretch;
}

// Fed as the fit feeds it, the bound says whether the message reaches
// `abandonAt`: after the off-plane component and after every point.
std::vector<bool> decisions(const Stretch &stretch, double abandonAt) {
  MessageBound bound(stretch.count(), stretch.fixedBits, abandonAt);
  bound.setOffPlane(stretch.offPlaneSquares());
  std::vector<bool> reached = {bound.reached()};
  for (int k = 0; k < stretch.count(); k++) {
    bound.add(stretch.offCurve[k], stretch.along[k]);
    reached.push_back(bound.reached());
  }
  return reached;
}

TEST(MessageBound, NeverExceedsTheExactLength) {
  std::mt19937 generator(20240611);
  for (int trial = 0; trial < 3000; trial++) {
    Stretch stretch = randomStretch(generator);
    const double exact = stretch.exactBits();
    std::vector<bool> reached = decisions(stretch, exact);
    for (size_t step = 0; step < reached.size(); step++) {
      ASSERT_FALSE(reached[step]) << "trial " << trial << ", " << stretch.count()
                                  << " deviations, step " << step << ", exact " << exact;
    }
  }
}

// The bound is of use only if it stops a fit that cannot win: with all the
// points in, it reaches any length a bit short of the exact one.
TEST(MessageBound, StopsOnceTheLengthIsCertainlyReached) {
  std::mt19937 generator(7);
  for (int trial = 0; trial < 3000; trial++) {
    Stretch stretch = randomStretch(generator);
    const double exact = stretch.exactBits();
    ASSERT_TRUE(decisions(stretch, exact - 1.0).back())
        << "trial " << trial << ", " << stretch.count() << " deviations, exact " << exact;
  }
}

TEST(MessageBound, AnInfiniteLimitOrTooFewPointsTurnItOff) {
  std::mt19937 generator(3);
  Stretch stretch = randomStretch(generator);
  for (bool reached : decisions(stretch, std::numeric_limits<double>::infinity())) {
    EXPECT_FALSE(reached);
  }
  Stretch one;
  one.offPlane = {50.0};
  one.offCurve = {50.0};
  one.along = {50.0};
  for (bool reached : decisions(one, 0.0)) EXPECT_FALSE(reached);
}

}  // namespace
