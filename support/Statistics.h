#ifndef TRACEFIT_SUPPORT_STATISTICS_H
#define TRACEFIT_SUPPORT_STATISTICS_H

// The sample statistics of the message-length estimates: means, variances
// held above a floor, and the smallest of a set of values.

#include <cstddef>
#include <vector>

// Variances never fall below this floor, so that a stretch fitted exactly
// still gets a finite message length (log of a zero variance).
constexpr double VARIANCE_FLOOR = 9.000000000000002e-06;

// The variance raised to VARIANCE_FLOOR; NaN compares false with everything,
// so it passes through unchanged.
inline double flooredVariance(double variance) {
  return variance < VARIANCE_FLOOR ? VARIANCE_FLOOR : variance;
}

double estimateMean(const std::vector<double>& values);
// Sample variance, divisor n - 1, floored.
double estimateVariance(const std::vector<double>& values);
// Variance about a given mean, divisor n, floored.
double estimateVariance(const std::vector<double>& values, double mean);
// The same two on the n values from `values`, for callers that keep their
// numbers in buffers of their own; the same operations in the same order.
double estimateVariance(const double* values, size_t n);
double estimateVariance(const double* values, size_t n, double mean);
double standardDeviation(const std::vector<double>& values, double mean);
double minimum(const std::vector<double>& values);
double minimum(const std::vector<std::vector<double>>& values);

#endif
