/*
 * Refusal messages, sample statistics, a signed cube root and the structure name of a path are
 * worked out here. The functions share no state, so they can be called in any order. The
 * statistics' vector overloads pass their data to the pointer versions, which hold the arithmetic.
 */
#include "support/Support.h"

#include <cstdint>

#include "support/Refusal.h"

std::string errorMessage(const std::string& reason) { return "\nError: " + reason + "\n"; }

void fail(const std::string& reason) { throw Refusal(errorMessage(reason)); }

void failVerbatim(const std::string& message) { throw Refusal(message); }

static double meanOf(const double* values, size_t n) {
  double sum = 0;
  for (size_t k = 0; k < n; k++) sum += values[k];
  return sum / n;
}

double estimateMean(const std::vector<double>& values) {
  return meanOf(values.data(), values.size());
}

static double sumOfSquares(const double* values, size_t n, double mean) {
  double sum = 0;
  for (size_t k = 0; k < n; k++) sum += (values[k] - mean) * (values[k] - mean);
  return sum;
}

static double sumOfSquares(const std::vector<double>& values, double mean) {
  return sumOfSquares(values.data(), values.size(), mean);
}

double estimateVariance(const double* values, size_t n) {
  // Without this test an empty buffer would give 0 / 0 for the mean, and the NaN would pass the
  // floor.
  if (n == 0) return VARIANCE_FLOOR;
  double mean = meanOf(values, n);
  return flooredVariance(sumOfSquares(values, n, mean) / (n - 1.0));
}

double estimateVariance(const double* values, size_t n, double mean) {
  return flooredVariance(sumOfSquares(values, n, mean) / n);
}

double estimateVariance(const std::vector<double>& values) {
  return estimateVariance(values.data(), values.size());
}

double estimateVariance(const std::vector<double>& values, double mean) {
  return estimateVariance(values.data(), values.size(), mean);
}

double standardDeviation(const std::vector<double>& values, double mean) {
  return std::sqrt(sumOfSquares(values, mean) / values.size());
}

double minimum(const std::vector<double>& values) {
  double smallest = values[0];
  for (size_t k = 1; k < values.size(); k++) {
    if (values[k] < smallest) smallest = values[k];
  }
  return smallest;
}

double minimum(const std::vector<std::vector<double>>& values) {
  // The outer list and each inner list must hold at least one value, since element 0 is read
  // unchecked.
  double smallest = minimum(values[0]);
  for (size_t k = 1; k < values.size(); k++) {
    double candidate = minimum(values[k]);
    if (candidate < smallest) smallest = candidate;
  }
  return smallest;
}

// pow gives NaN for a negative base with a fractional exponent, so the root is taken of the
// magnitude and the sign put back: -8 gives about -2. Inputs within ZERO_THRESHOLD of zero return
// exactly 0, though their root could reach about 6e-6.
double cubeRoot(double x) {
  double root = std::pow(std::fabs(x), 0.3333333333333333);
  switch (sign(x)) {
    case 0: return 0.0;
    case 1: return root;
    default: return -root;
  }
}

std::string extractName(const std::string& path) {
  // Positions as 32-bit signed integers, -1 when absent.
  std::int32_t slash = static_cast<std::int32_t>(path.rfind('/'));
  std::int32_t dot = static_cast<std::int32_t>(path.find('.'));
  std::int32_t length = dot - slash - 1;
  // A length of 0 counts as found, so "dir/.pdb" gives an empty name; only a negative length falls
  // through to the whole last component.
  if (length >= 0) return path.substr(slash + 1, length);
  return path.substr(slash + 1);
}
