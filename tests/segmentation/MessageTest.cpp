#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "segmentation/Message.h"

namespace {

TEST(LogStarCode, KnownValues) {
  struct Case {
    double x;
    double bits;
  };
  // log2 2.865 plus log2 x + log2 log2 x + ... while the terms stay positive.
  for (const Case& c :
       {Case{1, 1.5185351389821802}, Case{2, 2.5185351389821804}, Case{3, 3.767946347157226},
        Case{4, 4.51853513898218}, Case{16, 8.51853513898218}, Case{65536, 24.51853513898218}}) {
    EXPECT_NEAR(Message::encodeUsingLogStarModel(c.x), c.bits, 1e-12) << "x = " << c.x;
  }
}

TEST(LogStarCode, RefusesValuesBelowOne) {
  for (double x : {0.5, 0.0, -3.0}) {
    try {
      Message::encodeUsingLogStarModel(x);
      ADD_FAILURE() << "no range error for " << x;
    } catch (const std::range_error& error) {
      EXPECT_EQ(std::string(error.what()), "Not a positive real integer");
    }
  }
}

TEST(NullModel, PointInBoxOfThousandCubicAngstrom) {
  EXPECT_NEAR(Message::encodeUsingNullModel(1000, 0.001), 39.86313713864835, 1e-12);
  // The grid of control points is a hundred times coarser per coordinate.
  EXPECT_NEAR(Message::encodeUsingNullModel(1000, 0.001) - Message::encodeUsingNullModel(1000, 0.1),
              3 * std::log2(100.0), 1e-12);
}

TEST(NormalDensity, ThirdArgumentIsTheVariance) {
  // x two units from the mean with variance 4 lies one standard deviation out.
  EXPECT_NEAR(Message::msglenNormal(3, 1, 4), 13.012879869842727, 1e-12);
}

TEST(WallaceFreeman, HalvesOfAnOddCountAreNotRoundedDown) {
  // Reference figures for N = 3, where (N + 1)/2, N/2 and (N - 1)/2 are 2,
  // 1.5 and 1: integer halves would change both.
  EXPECT_NEAR(Message::encodeWallaceFreeman(3, 2.0, 5.0), 40.081915224860026, 1e-10);
  EXPECT_NEAR(Message::encodeWallaceFreeman(3, 2.0, 10.0, 5.0), 41.848327663553015, 1e-10);
}

Coordinates deviationsWithXValues(const std::vector<double>& xs) {
  Coordinates deviations;
  double y = 0.3;
  double z = 3.1;
  for (double x : xs) {
    deviations.push_back({x, y, z});
    y = -y * 1.5;
    z += 0.7 * y;
  }
  return deviations;
}

TEST(NormalModel, VarianceAboveSixteenIsPenalised) {
  // Mean squares about zero of exactly 16 and of 17.
  double atLimit = Message(deviationsWithXValues({4, -4, 4, -4})).encodeUsingNormalModel();
  double beyond = Message(deviationsWithXValues({8, 2, 0, 0})).encodeUsingNormalModel();
  EXPECT_LT(atLimit, 1000);
  EXPECT_GE(beyond, 1000000);

  double prior = std::log(Message::STANDARD_DEVIATION_RANGE);
  // Same y and z in both lists: only the x term differs, a variance of 16
  // being priced by the ordinary formula and 17 by the penalty alone.
  EXPECT_NEAR(atLimit - Message::encodeWallaceFreeman(4, 16.0, prior), beyond - 1000000, 1e-9);
}

TEST(NormalModel, OnlyTheThirdComponentIsMeasuredAboutItsMean) {
  Coordinates deviations = {
      {0.5, -0.2, 3.8}, {-0.3, 0.4, 3.6}, {0.1, 0.1, 4.1}, {0.2, -0.5, 3.7}, {-0.4, 0.3, 3.9}};
  double original = Message(deviations).encodeUsingNormalModel();
  for (int axis = 0; axis < 3; axis++) {
    Coordinates shifted = deviations;
    for (auto& deviation : shifted) deviation[axis] += 2.5;
    double bits = Message(shifted).encodeUsingNormalModel();
    if (axis == 2) {
      EXPECT_NEAR(bits, original, 1e-9);
    } else {
      EXPECT_GT(bits, original + 1) << "axis " << axis;
    }
  }
}

TEST(NormalModel, IdenticalValuesStayFinite) {
  Coordinates deviations(6, {0.0, 0.0, 1.0});
  double bits = Message(deviations).encodeUsingNormalModel();
  EXPECT_TRUE(std::isfinite(bits));
}

TEST(MessageComponents, SplitTheTriplesInOrder) {
  FitOptions parameters;
  parameters.maxDegree = 3;
  Message message({{1, 2, 3}, {4, 5, 6}}, parameters);
  EXPECT_EQ(message.getComponent(0), (std::vector<double>{1, 4}));
  EXPECT_EQ(message.getComponent(1), (std::vector<double>{2, 5}));
  EXPECT_EQ(message.getComponent(2), (std::vector<double>{3, 6}));
  Message empty;
  for (int j = 0; j < 3; j++) EXPECT_TRUE(empty.getComponent(j).empty());
}

}  // namespace
