#include "segmentation/MessageBound.h"

#include <array>
#include <cmath>

namespace {

// What the bound needs of the number of deviations alone.
struct CountTerms {
  double zeroMeanAtUnitVariance = 0;
  double ownMeanAtUnitVariance = 0;
  double offCurveWeight = 0;
  double alongWeight = 0;
  double perOffCurve = 0;
  double perAlong = 0;
};

CountTerms termsFor(int count) {
  CountTerms terms;
  terms.zeroMeanAtUnitVariance = Message::zeroMeanBitsAtUnitVariance(count);
  terms.ownMeanAtUnitVariance = Message::ownMeanBitsAtUnitVariance(count);
  terms.offCurveWeight = count / 2.0;
  terms.alongWeight = (count - 1) / 2.0;
  terms.perOffCurve = 1.0 / count;
  terms.perAlong = 1.0 / (count - 1.0);
  return terms;
}

// Stretches are short, and every fit of one asks for the terms of its
// count again: those of the counts below this are worked out once.
constexpr int TABLED_COUNTS = 64;

const CountTerms& tabledTerms(int count) {
  static const std::array<CountTerms, TABLED_COUNTS> table = [] {
    std::array<CountTerms, TABLED_COUNTS> terms{};
    for (int c = 2; c < TABLED_COUNTS; c++) terms[c] = termsFor(c);
    return terms;
  }();
  return table[count];
}

}  // namespace

MessageBound::MessageBound(int count, double fixedBits, double abandonAt)
    : count(count),
      fixedBits(fixedBits),
      abandonAt(abandonAt),
      active(!std::isinf(abandonAt) && count >= 2) {
  if (!active) return;
  const CountTerms terms = count < TABLED_COUNTS ? tabledTerms(count) : termsFor(count);
  zeroMeanAtUnitVariance = terms.zeroMeanAtUnitVariance;
  ownMeanAtUnitVariance = terms.ownMeanAtUnitVariance;
  offCurveWeight = terms.offCurveWeight;
  alongWeight = terms.alongWeight;
  perOffCurve = terms.perOffCurve;
  perAlong = terms.perAlong;
  bitsAtUnitVariances = fixedBits + offPlaneBits + zeroMeanAtUnitVariance + ownMeanAtUnitVariance;
}

// The off-plane component, known in full, is bounded from below too: a
// fit stops on the same lengths, and no exact logarithm is taken per fit.
void MessageBound::setOffPlane(double sumOfSquares) {
  if (!active) return;
  offPlaneBits = componentBitsFromBelow(flooredVariance(sumOfSquares / count),
                                        zeroMeanAtUnitVariance, offCurveWeight);
  bitsAtUnitVariances = fixedBits + offPlaneBits + zeroMeanAtUnitVariance + ownMeanAtUnitVariance;
}
