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

// The off-plane component, known in full, is bounded from below too: a
// fit stops on the same lengths, and no exact logarithm is taken per fit.
void MessageBound::setOffPlane(double sumOfSquares) {
  if (!active) return;
  offPlaneBits = componentBitsFromBelow(flooredVariance(sumOfSquares / count),
                                        zeroMeanAtUnitVariance, count / 2.0);
}
