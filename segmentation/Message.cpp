#include "segmentation/Message.h"

#include <cmath>
#include <stdexcept>

#include "support/Statistics.h"

Message::Message() {}

Message::Message(const Coordinates& coordinates, const FitOptions& parameters)
    : Message(coordinates) {
  this->parameters = parameters;
}

Message::Message(const Coordinates& coordinates) {
  for (int j = 0; j < 3; j++) {
    components[j].reserve(coordinates.size());
    for (const auto& point : coordinates) components[j].push_back(point[j]);
  }
}

const std::vector<double>& Message::getComponent(int index) const { return components[index]; }

double Message::msglenNormal(double x, double mean, double variance) {
  double offset = x - mean;
  double probability =
      ACCURACY * std::exp(-(offset * offset) / (2 * variance)) / std::sqrt(TWO_PI * variance);
  return -std::log2(probability);
}

double Message::encodeUsingNullModel(double volume, double accuracy) {
  return std::log2(volume) - 3 * std::log2(accuracy);
}

double Message::encodeUsingSphereModel(double radius) {
  return msglenNormal(radius, SPHERE_RADIUS_MEAN, SPHERE_RADIUS_VARIANCE) +
         std::log2(FOUR_PI * radius * radius) - 2 * std::log2(ACCURACY);
}

namespace {

// Counts below this have their pricing constants worked out once, in tables.
constexpr int TABLED_COUNTS = 64;

// The terms of a Wallace-Freeman length that come before the variance's,
// in nats. The length sums its terms left to right, so this sum plus the
// variance's term is the length, bit for bit.
double zeroMeanNatsBeforeVariance(double n, double prior) {
  return (n + 1) / 2 + 0.5 * std::log(Message::LATTICE_CONSTANT_1D) + 0.5 * std::log(2 * n) +
         std::log(prior) + (n / 2) * std::log(Message::TWO_PI) - n * std::log(Message::ACCURACY);
}

double ownMeanNatsBeforeVariance(double n, double meanRange, double prior) {
  return (n + 1) / 2 + std::log(Message::LATTICE_CONSTANT_2D) + std::log(meanRange * prior) +
         0.5 * std::log(2 * n * n) + (n / 2) * std::log(Message::TWO_PI) -
         n * std::log(Message::ACCURACY);
}

double logStar(double x) {
  double bits = 0;
  for (double term = std::log2(x); term > 0; term = std::log2(term)) bits += term;
  return bits + std::log2(Message::LOG_STAR_CONSTANT);
}

// The constants that every fit of a stretch asks for again: the prior of
// the normal model, the terms before the variance for each count, the
// lengths at variance 1 and the log-star codes of small integers.
struct PricingTables {
  double prior;
  double zeroMeanNats[TABLED_COUNTS];
  double ownMeanNats[TABLED_COUNTS];
  double zeroMeanAtUnitVariance[TABLED_COUNTS];
  double ownMeanAtUnitVariance[TABLED_COUNTS];
  double logStar[TABLED_COUNTS];

  PricingTables() : prior(std::log(Message::STANDARD_DEVIATION_RANGE)) {
    for (int count = 0; count < TABLED_COUNTS; count++) {
      zeroMeanNats[count] = zeroMeanNatsBeforeVariance(count, prior);
      ownMeanNats[count] = ownMeanNatsBeforeVariance(count, Message::MEAN_RANGE, prior);
      zeroMeanAtUnitVariance[count] = Message::encodeWallaceFreeman(count, 1.0, prior);
      ownMeanAtUnitVariance[count] =
          Message::encodeWallaceFreeman(count, 1.0, Message::MEAN_RANGE, prior);
      logStar[count] = count >= 1 ? ::logStar(count) : 0;
    }
  }
};

const PricingTables& tables() {
  static const PricingTables built;
  return built;
}

}  // namespace

// The halves below are real divisions: an odd count must not lose its half
// bit.
double Message::encodeWallaceFreeman(int count, double variance, double prior) {
  double n = count;
  double nats = zeroMeanNatsBeforeVariance(n, prior) + (n / 2) * std::log(variance);
  return nats / std::log(2);
}

double Message::encodeWallaceFreeman(int count, double variance, double meanRange, double prior) {
  double n = count;
  double nats = ownMeanNatsBeforeVariance(n, meanRange, prior) + ((n - 1) / 2) * std::log(variance);
  return nats / std::log(2);
}

double Message::zeroMeanBitsAtUnitVariance(int count) {
  const PricingTables& t = tables();
  if (count >= 0 && count < TABLED_COUNTS) return t.zeroMeanAtUnitVariance[count];
  return encodeWallaceFreeman(count, 1.0, t.prior);
}

double Message::ownMeanBitsAtUnitVariance(int count) {
  const PricingTables& t = tables();
  if (count >= 0 && count < TABLED_COUNTS) return t.ownMeanAtUnitVariance[count];
  return encodeWallaceFreeman(count, 1.0, MEAN_RANGE, t.prior);
}

double Message::encodeZeroMeanComponent(const double* component, int count) {
  double variance = estimateVariance(component, static_cast<size_t>(count), 0.0);
  if (variance > LARGEST_VARIANCE) return WIDE_COMPONENT_PENALTY;
  const PricingTables& t = tables();
  if (count < 0 || count >= TABLED_COUNTS) return encodeWallaceFreeman(count, variance, t.prior);
  double n = count;
  return (t.zeroMeanNats[count] + (n / 2) * std::log(variance)) / std::log(2);
}

// The first two components (off the plane, off the curve) scatter about
// zero; the third (the step along the curve) has a mean of its own, so it
// alone is measured about its sample mean.
double Message::encodeUsingNormalModel() const {
  return encodeUsingNormalModel(components[0].data(), components[1].data(), components[2].data(),
                                static_cast<int>(components[0].size()));
}

double Message::encodeUsingNormalModel(const double* x, const double* y, const double* z,
                                       int count) {
  double bits = encodeZeroMeanComponent(x, count) + encodeZeroMeanComponent(y, count);
  double variance = estimateVariance(z, static_cast<size_t>(count));
  if (variance > LARGEST_VARIANCE) return bits + WIDE_COMPONENT_PENALTY;
  const PricingTables& t = tables();
  if (count < 0 || count >= TABLED_COUNTS) {
    return bits + encodeWallaceFreeman(count, variance, MEAN_RANGE, t.prior);
  }
  double n = count;
  return bits + (t.ownMeanNats[count] + ((n - 1) / 2) * std::log(variance)) / std::log(2);
}

double Message::encodeUsingLogStarModel(double x) {
  if (x < 1) throw std::range_error("Not a positive real integer");
  if (x < TABLED_COUNTS && x == std::floor(x)) return tables().logStar[static_cast<int>(x)];
  return logStar(x);
}
