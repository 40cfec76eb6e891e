#include "segmentation/Message.h"

#include <cmath>
#include <stdexcept>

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

// The halves below are real divisions: an odd count must not lose its half
// bit.
double Message::encodeWallaceFreeman(int count, double variance, double prior) {
  double n = count;
  double nats = (n + 1) / 2 + 0.5 * std::log(LATTICE_CONSTANT_1D) + 0.5 * std::log(2 * n) +
                std::log(prior) + (n / 2) * std::log(TWO_PI) - n * std::log(ACCURACY) +
                (n / 2) * std::log(variance);
  return nats / std::log(2);
}

double Message::encodeWallaceFreeman(int count, double variance, double meanRange, double prior) {
  double n = count;
  double nats = (n + 1) / 2 + std::log(LATTICE_CONSTANT_2D) + std::log(meanRange * prior) +
                0.5 * std::log(2 * n * n) + (n / 2) * std::log(TWO_PI) - n * std::log(ACCURACY) +
                ((n - 1) / 2) * std::log(variance);
  return nats / std::log(2);
}

double Message::encodeZeroMeanComponent(const std::vector<double>& component, double prior) {
  double variance = estimateVariance(component, 0.0);
  if (variance > LARGEST_VARIANCE) return WIDE_COMPONENT_PENALTY;
  return encodeWallaceFreeman(static_cast<int>(component.size()), variance, prior);
}

// The first two components (off the plane, off the curve) scatter about
// zero; the third (the step along the curve) has a mean of its own, so it
// alone is measured about its sample mean.
double Message::encodeUsingNormalModel() const {
  double prior = std::log(STANDARD_DEVIATION_RANGE);
  double bits =
      encodeZeroMeanComponent(components[0], prior) + encodeZeroMeanComponent(components[1], prior);
  double variance = estimateVariance(components[2]);
  if (variance > LARGEST_VARIANCE) return bits + WIDE_COMPONENT_PENALTY;
  return bits +
         encodeWallaceFreeman(static_cast<int>(components[2].size()), variance, MEAN_RANGE, prior);
}

double Message::encodeUsingLogStarModel(double x) {
  if (x < 1) throw std::range_error("Not a positive real integer");
  double bits = 0;
  for (double term = std::log2(x); term > 0; term = std::log2(term)) bits += term;
  return bits + std::log2(LOG_STAR_CONSTANT);
}
