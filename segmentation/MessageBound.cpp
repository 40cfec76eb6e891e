#include "segmentation/MessageBound.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "segmentation/Message.h"
#include "support/Support.h"

namespace {

// Far above the rounding of the lengths compared (a few units in the last
// place of numbers below 10^7 bits), far below any difference that matters.
constexpr double ABSOLUTE_MARGIN = 1e-3;
constexpr double RELATIVE_MARGIN = 1e-9;

// log2 of a positive number from below, without calling log2: its exponent
// plus log2 of the lower end of the 1/1024-wide interval of its mantissa
// (at most 0.0015 below the true logarithm). The tables' values are within a
// unit in the last place of the true logarithms, which the margin in
// `reached` covers many times over.
struct Log2FromBelow {
  static constexpr int MANTISSA_BITS = 10;
  double ofMantissa[1 << MANTISSA_BITS];

  Log2FromBelow() {
    for (int b = 0; b < (1 << MANTISSA_BITS); b++) {
      ofMantissa[b] = std::log2(1 + b / static_cast<double>(1 << MANTISSA_BITS));
    }
  }

  // Only for finite, positive, normal numbers.
  double operator()(double x) const {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    return exponent + ofMantissa[(bits >> (52 - MANTISSA_BITS)) & ((1 << MANTISSA_BITS) - 1)];
  }
};

const Log2FromBelow& log2FromBelow() {
  static const Log2FromBelow table;
  return table;
}

bool isNormalPositive(double x) { return std::isnormal(x) && x > 0; }

}  // namespace

MessageBound::MessageBound(int count, double fixedBits, double abandonAt)
    : count(count),
      fixedBits(fixedBits),
      abandonAt(abandonAt),
      active(!std::isinf(abandonAt) && count >= 2) {
  if (!active) return;
  zeroMeanAtUnitVariance = Message::zeroMeanBitsAtUnitVariance(count);
  ownMeanAtUnitVariance = Message::ownMeanBitsAtUnitVariance(count);
}

// In bits, a Wallace-Freeman length depends on the variance only through a
// term weight * log2(v); a component too wide for the normal model takes the
// fixed penalty, which exceeds any length of a narrower one.
double MessageBound::componentBits(double variance, double bitsAtUnitVariance, double weight) {
  if (variance > Message::LARGEST_VARIANCE) return Message::WIDE_COMPONENT_PENALTY;
  return bitsAtUnitVariance + weight * std::log2(variance);
}

void MessageBound::setOffPlane(double sumOfSquares) {
  if (!active) return;
  offPlaneBits =
      componentBits(flooredVariance(sumOfSquares / count), zeroMeanAtUnitVariance, count / 2.0);
}

// The along-curve squares are summed about the running mean (Welford's
// update), which never decreases them.
void MessageBound::add(double offCurve, double along) {
  if (!active) return;
  offCurveSquares += offCurve * offCurve;
  alongCount++;
  double shift = along - alongMean;
  alongMean += shift / alongCount;
  alongSquares += shift * (along - alongMean);
}

// Only a decision is asked for, not a length: the length is bounded from
// below with log2 taken from a table, which never stops a fit that the exact
// length would not stop, and stops nearly every one that it would. A fit
// that runs on is exact either way.
bool MessageBound::reached() const {
  if (!active) return false;
  double below = fixedBits + offPlaneBits +
                 componentBitsFromBelow(flooredVariance(offCurveSquares / count),
                                        zeroMeanAtUnitVariance, count / 2.0) +
                 componentBitsFromBelow(flooredVariance(alongSquares / (count - 1.0)),
                                        ownMeanAtUnitVariance, (count - 1) / 2.0);
  double margin = ABSOLUTE_MARGIN + RELATIVE_MARGIN * std::fabs(below);
  return below - margin >= abandonAt;
}

// componentBits with log2 from below; NaN for a variance that is not a
// positive number, which stops nothing.
double MessageBound::componentBitsFromBelow(double variance, double bitsAtUnitVariance,
                                            double weight) {
  if (variance > Message::LARGEST_VARIANCE) return Message::WIDE_COMPONENT_PENALTY;
  if (!isNormalPositive(variance)) return std::numeric_limits<double>::quiet_NaN();
  return bitsAtUnitVariance + weight * log2FromBelow()(variance);
}
