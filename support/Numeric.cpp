/*
 * Takes the real cube root through the magnitude, as pow gives NaN for negative bases.
 */
#include "support/Numeric.h"

double cubeRoot(double x) {
  double root = std::pow(std::fabs(x), 0.3333333333333333);
  switch (sign(x)) {
    case 0: return 0.0;
    case 1: return root;
    default: return -root;
  }
}
