#ifndef TRACEFIT_SEGMENTATION_LOG2FROMBELOW_H
#define TRACEFIT_SEGMENTATION_LOG2FROMBELOW_H

// log2 of a positive number from below, without calling log2: its exponent
// plus log2 of the lower end of the 1/1024-wide interval of its mantissa
// (at most 0.0015 below the true logarithm). The table's values are within
// a unit in the last place of the true logarithms.

#include <cmath>
#include <cstdint>
#include <cstring>

class Log2FromBelow {
 public:
  static constexpr int MANTISSA_BITS = 10;

  Log2FromBelow() {
    for (int b = 0; b < (1 << MANTISSA_BITS); b++) {
      ofMantissa[b] = std::log2(1 + b / static_cast<double>(1 << MANTISSA_BITS));
    }
  }

  // The one table, built on first use.
  static const Log2FromBelow& table() {
    static const Log2FromBelow built;
    return built;
  }

  // Only for finite, positive, normal numbers.
  double operator()(double x) const {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    return exponent + ofMantissa[(bits >> (52 - MANTISSA_BITS)) & ((1 << MANTISSA_BITS) - 1)];
  }

 private:
  double ofMantissa[1 << MANTISSA_BITS];
};

#endif
