#include "segmentation/MessageBound.h"

#include <array>
#include <cmath>

MessageBound::CountTerms MessageBound::termsFor(int count) {
  CountTerms terms;
  terms.zeroMeanAtUnitVariance = Message::zeroMeanBitsAtUnitVariance(count);
  terms.ownMeanAtUnitVariance = Message::ownMeanBitsAtUnitVariance(count);
  terms.offCurveWeight = count / 2.0;
  terms.alongWeight = (count - 1) / 2.0;
  terms.perOffCurve = 1.0 / count;
  terms.perAlong = 1.0 / (count - 1.0);
  return terms;
}

namespace {

// Stretches are short, and every fit of one asks for the terms of its
// count again: those of the counts below this are worked out once.
constexpr int TABLED_COUNTS = 64;

}  // namespace

const MessageBound::CountTerms& MessageBound::tabledTerms(int count) {
  static const std::array<CountTerms, TABLED_COUNTS> table = [] {
    std::array<CountTerms, TABLED_COUNTS> terms{};
    for (int c = 2; c < TABLED_COUNTS; c++) terms[c] = termsFor(c);
    return terms;
  }();
  return table[count];
}

MessageBound::MessageBound(int count, double fixedBits, double abandonAt)
    : count(count),
      fixedBits(fixedBits),
      abandonAt(abandonAt),
      active(!std::isinf(abandonAt) && count >= 2) {
  if (!active) return;
  terms = count < TABLED_COUNTS ? tabledTerms(count) : termsFor(count);
  sumBitsAtUnitVariances();
}

// Summed before the off-plane part is known too, so that the bound is whole
// from the start.
void MessageBound::sumBitsAtUnitVariances() {
  bitsAtUnitVariances =
      fixedBits + offPlaneBits + terms.zeroMeanAtUnitVariance + terms.ownMeanAtUnitVariance;
}

// The off-plane component, known in full, is bounded from below too: a
// fit stops on the same lengths, and no exact logarithm is taken per fit.
void MessageBound::setOffPlane(double sumOfSquares) {
  if (!active) return;
  offPlaneBits = componentBitsFromBelow(flooredVariance(sumOfSquares / count),
                                        terms.zeroMeanAtUnitVariance, terms.offCurveWeight);
  sumBitsAtUnitVariances();
}
