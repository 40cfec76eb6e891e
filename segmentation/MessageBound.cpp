#include "segmentation/MessageBound.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "segmentation/Message.h"
#include "support/Support.h"

namespace {

// Far above the rounding of the lengths compared (a few units in the last
// place of numbers below 10^7 bits), far below any difference that matters.
constexpr double ABSOLUTE_MARGIN = 1e-3;
constexpr double RELATIVE_MARGIN = 1e-9;

// log2 of a positive number from above, without calling log2: its exponent
// plus log2 of the upper end of the 1/256-wide interval of its mantissa.
// The tables' values are within a unit in the last place of the true
// logarithms, which the guard in `reached` covers many times over.
struct Log2FromAbove {
  double ofMantissa[256];

  Log2FromAbove() {
    for (int b = 0; b < 256; b++) ofMantissa[b] = std::log2(1 + (b + 1) / 256.0);
  }

  // Only for finite, positive, normal numbers.
  double operator()(double x) const {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    return exponent + ofMantissa[(bits >> 44) & 0xff];
  }
};

const Log2FromAbove& log2FromAbove() {
  static const Log2FromAbove table;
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

bool MessageBound::reached() const {
  if (!active) return false;
  double offCurveVariance = flooredVariance(offCurveSquares / count);
  double alongVariance = flooredVariance(alongSquares / (count - 1.0));
  // Most tests end far below `abandonAt`: an upper bound of the length that
  // needs no logarithm settles them, and only the others are worked out.
  if (isNormalPositive(offCurveVariance) && isNormalPositive(alongVariance)) {
    const Log2FromAbove& log2Above = log2FromAbove();
    double above = fixedBits + offPlaneBits +
                   (offCurveVariance > Message::LARGEST_VARIANCE
                        ? Message::WIDE_COMPONENT_PENALTY
                        : zeroMeanAtUnitVariance + count / 2.0 * log2Above(offCurveVariance)) +
                   (alongVariance > Message::LARGEST_VARIANCE
                        ? Message::WIDE_COMPONENT_PENALTY
                        : ownMeanAtUnitVariance + (count - 1) / 2.0 * log2Above(alongVariance));
    double guard = 1e-6 * (1 + std::fabs(above) + std::fabs(abandonAt));
    if (above - ABSOLUTE_MARGIN + guard < abandonAt) return false;
  }
  double bits =
      fixedBits + offPlaneBits +
      componentBits(flooredVariance(offCurveSquares / count), zeroMeanAtUnitVariance, count / 2.0) +
      componentBits(flooredVariance(alongSquares / (count - 1.0)), ownMeanAtUnitVariance,
                    (count - 1) / 2.0);
  double margin = ABSOLUTE_MARGIN + RELATIVE_MARGIN * std::fabs(bits);
  return bits - margin >= abandonAt;
}
