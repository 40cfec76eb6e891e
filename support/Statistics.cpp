/*
 * Means, variances and minima are computed in plain passes over the values. The vector overloads
 * hand their data to the pointer versions, so both forms give identical results. Both variance
 * estimates pass through the floor, but the standard deviation does not.
 */
#include "support/Statistics.h"

#include <cmath>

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
  if (n == 0) return VARIANCE_FLOOR;
  double mean = meanOf(values, n);
  // The 1.0 makes the divisor a double: 1, 2, 3 give 2 / 2 = 1. A single finite value gives 0 / 0,
  // a NaN the floor lets through.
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

// Divides by n and has no floor, so equal values with their own mean give 0.
double standardDeviation(const std::vector<double>& values, double mean) {
  return std::sqrt(sumOfSquares(values, mean) / values.size());
}

double minimum(const std::vector<double>& values) {
  // Needs at least one value; a NaN here stays the result, while later NaNs are passed over.
  double smallest = values[0];
  for (size_t k = 1; k < values.size(); k++) {
    if (values[k] < smallest) smallest = values[k];
  }
  return smallest;
}

double minimum(const std::vector<std::vector<double>>& values) {
  double smallest = minimum(values[0]);
  for (size_t k = 1; k < values.size(); k++) {
    double candidate = minimum(values[k]);
    if (candidate < smallest) smallest = candidate;
  }
  return smallest;
}
