#include "segmentation/MessageBound.h"

#include <cmath>

MessageBound::MessageBound(int count, double fixedBits, double abandonAt)
    : count(count),
      fixedBits(fixedBits),
      abandonAt(abandonAt),
      active(!std::isinf(abandonAt) && count >= 2) {
  if (!active) return;
  zeroMeanAtUnitVariance = Message::zeroMeanBitsAtUnitVariance(count);
  ownMeanAtUnitVariance = Message::ownMeanBitsAtUnitVariance(count);
  offCurveWeight = count / 2.0;
  alongWeight = (count - 1) / 2.0;
  perOffCurve = 1.0 / count;
  perAlong = 1.0 / (count - 1.0);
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
