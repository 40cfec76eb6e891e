#ifndef TRACEFIT_SUPPORT_SUPPORT_H
#define TRACEFIT_SUPPORT_SUPPORT_H

// Numeric helpers shared by the root solvers, the message-length statistics
// and the Bezier fit, the structure name of a path, and the one way the
// tool refuses a run. Nothing here opens a file.

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

// The message that refuses a run for the reason: "Error: " and the reason
// on a line of its own (a progress line may still be open), then a line
// break.
std::string errorMessage(const std::string& reason);

// Refuses the run for the reason, shaped by errorMessage: throws a Refusal,
// which the program prints before it exits with status 1 and a program using
// the library receives. The way the tool's own code refuses.
[[noreturn]] void fail(const std::string& reason);
// The same with a message worded in full, for the refusals whose words the
// tool has always printed as they are ("File ... does not exist ...").
[[noreturn]] void failVerbatim(const std::string& message);

// Variances never fall below this floor, so that a stretch fitted exactly
// still gets a finite message length (log of a zero variance).
constexpr double VARIANCE_FLOOR = 9.000000000000002e-06;

// The variance raised to VARIANCE_FLOOR; NaN compares false with everything,
// so it passes through unchanged.
inline double flooredVariance(double variance) {
  return variance < VARIANCE_FLOOR ? VARIANCE_FLOOR : variance;
}

// Magnitudes up to this value (2^-52) count as zero in sign tests.
constexpr double ZERO_THRESHOLD = 2.220446049250313e-16;

using Coordinates = std::vector<std::array<double, 3>>;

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

// -1, 0 or 1, with a dead band of ZERO_THRESHOLD around zero (a NaN gives
// -1). Inline: the bisection of the root finders asks for it at every step.
inline int sign(double x) {
  if (std::fabs(x) <= ZERO_THRESHOLD) return 0;
  return x > 0 ? 1 : -1;
}
double cubeRoot(double x);

// The Bernstein polynomial C(n, i) t^i (1 - t)^(n - i), by repeated
// multiplication. Inline: the least-squares fit asks for it at every point.
inline double bernstein(int n, int i, double t) {
  double binomial = 1;
  if (i != 0 && i != n) {
    for (int k = 0; k < i; k++) binomial *= static_cast<double>(n - k) / (k + 1);
  }
  double rising = 1;
  for (int k = 0; k < i; k++) rising *= t;
  double falling = 1;
  for (int k = 0; k < n - i; k++) falling *= 1 - t;
  return binomial * rising * falling;
}

template <typename T>
T absoluteMaximum(const std::vector<T>& values) {
  T largest = std::fabs(values[0]);
  for (size_t k = 1; k < values.size(); k++) {
    if (std::fabs(values[k]) > largest) largest = std::fabs(values[k]);
  }
  return largest;
}

// Lomuto partition around values[hi]; every exchange of values is repeated
// on the index list so that it keeps track of where each value came from.
template <typename T>
int partition(std::vector<T>& values, std::vector<int>& index, int lo, int hi) {
  T pivot = values[hi];
  int store = lo;
  for (int j = lo; j < hi; j++) {
    if (values[j] < pivot) {
      std::swap(values[store], values[j]);
      std::swap(index[store], index[j]);
      store++;
    }
  }
  std::swap(values[store], values[hi]);
  std::swap(index[store], index[hi]);
  return store;
}

template <typename T>
void quicksort(std::vector<T>& values, std::vector<int>& index, int lo, int hi) {
  // Recurse on the left part only; the right part is handled by the loop,
  // which bounds the recursion depth on presorted input less badly.
  while (lo < hi) {
    int p = partition(values, index, lo, hi);
    quicksort(values, index, lo, p - 1);
    lo = p + 1;
  }
}

// Sorts the values in place and returns where each came from: position k
// holds the input position of the k-th smallest value.
template <typename T>
std::vector<int> sortWithIndex(std::vector<T>& values) {
  std::vector<int> index(values.size());
  for (size_t k = 0; k < values.size(); k++) index[k] = static_cast<int>(k);
  quicksort(values, index, 0, static_cast<int>(values.size()) - 1);
  return index;
}

template <typename T>
std::vector<T> sort(const std::vector<T>& values) {
  std::vector<T> sorted = values;
  sortWithIndex(sorted);
  return sorted;
}

template <typename T>
std::vector<int> sortedListIndex(const std::vector<T>& values) {
  std::vector<T> sorted = values;
  return sortWithIndex(sorted);
}

// The structure name that names every output file: the text between the
// last "/" and the first "." of the path, or the whole last component when
// the first "." lies before the last "/" (or there is none).
std::string extractName(const std::string& path);

#endif
