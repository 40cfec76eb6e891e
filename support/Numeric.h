#ifndef TRACEFIT_SUPPORT_NUMERIC_H
#define TRACEFIT_SUPPORT_NUMERIC_H

// The small numeric helpers of the root solvers and the Bezier fit: the sign
// with its dead band around zero, the real cube root, the Bernstein basis and
// the largest magnitude of a list.

#include <cmath>
#include <cstddef>
#include <vector>

// Magnitudes up to this value (2^-52) count as zero in sign tests.
constexpr double ZERO_THRESHOLD = 2.220446049250313e-16;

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

#endif
