#ifndef TRACEFIT_TESTS_HELPERS_RANDOMWALK_H
#define TRACEFIT_TESTS_HELPERS_RANDOMWALK_H

// A made-up C-alpha trace: n points 3.8 A apart in random directions from a
// point well away from the origin, the same for the same seed.

#include <cmath>
#include <random>
#include <vector>

#include "libvorn/Point.h"

namespace testing_support {

inline std::vector<vorn::Point<double>> randomWalk(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<vorn::Point<double>> points = {vorn::Point<double>(12.5, -3.25, 40.0)};
  for (int k = 1; k < n; k++) {
    vorn::Point<double> direction(step(generator), step(generator), step(generator));
    double length = std::sqrt(direction * direction);
    points.push_back(points.back() + direction * (3.8 / length));
  }
  return points;
}

}  // namespace testing_support

#endif
