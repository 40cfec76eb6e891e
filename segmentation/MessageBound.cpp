#include "segmentation/MessageBound.h"

#include <cmath>

#include "segmentation/Message.h"
#include "support/Support.h"

namespace {

// Far above the rounding of the lengths compared (a few units in the last
// place of numbers below 10^7 bits), far below any difference that matters.
constexpr double ABSOLUTE_MARGIN = 1e-3;
constexpr double RELATIVE_MARGIN = 1e-9;

}  // namespace

MessageBound::MessageBound(int count, double fixedBits, double abandonAt)
    : count(count),
      fixedBits(fixedBits),
      abandonAt(abandonAt),
      active(!std::isinf(abandonAt) && count >= 2) {
  if (!active) return;
  double prior = std::log(Message::STANDARD_DEVIATION_RANGE);
  zeroMeanAtUnitVariance = Message::encodeWallaceFreeman(count, 1.0, prior);
  ownMeanAtUnitVariance = Message::encodeWallaceFreeman(count, 1.0, Message::MEAN_RANGE, prior);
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
  double bits =
      fixedBits + offPlaneBits +
      componentBits(flooredVariance(offCurveSquares / count), zeroMeanAtUnitVariance, count / 2.0) +
      componentBits(flooredVariance(alongSquares / (count - 1.0)), ownMeanAtUnitVariance,
                    (count - 1) / 2.0);
  double margin = ABSOLUTE_MARGIN + RELATIVE_MARGIN * std::fabs(bits);
  return bits - margin >= abandonAt;
}
