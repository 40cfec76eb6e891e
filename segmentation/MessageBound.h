#ifndef TRACEFIT_SEGMENTATION_MESSAGEBOUND_H
#define TRACEFIT_SEGMENTATION_MESSAGEBOUND_H

// A lower bound on the message length of a fit while its deviations are
// being measured, so that a fit which can no longer win stops early.
//
// The normal-model length of the deviations grows with the variance of
// each of their three components. The off-plane component is known in full
// before any nearest-point search. The off-curve and along-curve components
// arrive one point at a time, and their sums of squares, about zero and
// about the running mean, never shrink as points are added; divided by the
// full counts they give variances no larger than the final ones, hence a
// length no longer than the final one. The bound is lowered by a margin far
// above any rounding, so it never exceeds the length the fit computes.

#include <cmath>
#include <limits>

#include "segmentation/Log2FromBelow.h"
#include "segmentation/Message.h"
#include "support/Statistics.h"

class MessageBound {
 public:
  // `count` deviations will be measured; `fixedBits` is the rest of the
  // message (the curve and the counts). The bound is "reached" once the
  // length is certainly at least `abandonAt`; an infinite `abandonAt` turns
  // every test off.
  MessageBound(int count, double fixedBits, double abandonAt);

  // The sum of squares of all off-plane deviations.
  void setOffPlane(double sumOfSquares);
  // One more point's deviation from the curve and step along it. The
  // along-curve squares are summed about the running mean (Welford's
  // update), which never decreases them.
  void add(double offCurve, double along) {
    if (!active) return;
    offCurveSquares += offCurve * offCurve;
    alongCount++;
    double shift = along - alongMean;
    alongMean += shift / alongCount;
    alongSquares += shift * (along - alongMean);
  }

  // True when the message is certainly at least `abandonAt` bits long.
  // Only a decision is asked for, not a length: the length is bounded from
  // below with log2 taken from a table, which never stops a fit that the
  // exact length would not stop, and stops nearly every one that it would.
  // A fit that runs on is exact either way. This runs after every point.
  bool reached() const {
    if (!active) return false;
    const double offCurveVariance = flooredVariance(offCurveSquares * terms.perOffCurve);
    const double alongVariance = flooredVariance(alongSquares * terms.perAlong);
    double below;
    if (offCurveVariance <= Message::LARGEST_VARIANCE &&
        alongVariance <= Message::LARGEST_VARIANCE) {
      // The usual case: both variances are floored, positive numbers within
      // the normal model's range, so only their logarithms remain to add.
      below = bitsAtUnitVariances + terms.offCurveWeight * log2FromBelow(offCurveVariance) +
              terms.alongWeight * log2FromBelow(alongVariance);
    } else {
      below = fixedBits + offPlaneBits +
              componentBitsFromBelow(offCurveVariance, terms.zeroMeanAtUnitVariance,
                                     terms.offCurveWeight) +
              componentBitsFromBelow(alongVariance, terms.ownMeanAtUnitVariance, terms.alongWeight);
    }
    double margin = ABSOLUTE_MARGIN + RELATIVE_MARGIN * std::fabs(below);
    return below - margin >= abandonAt;
  }

 private:
  // The length of a component of the given variance from below, with a
  // tabled log2: a Wallace-Freeman length depends on the variance only
  // through a term weight * log2(v) added to its length at variance 1, and
  // a component too wide for the normal model takes the fixed penalty,
  // which exceeds any length of a narrower one. Not a number, which stops
  // nothing, where the variance is not a positive number.
  double componentBitsFromBelow(double variance, double bitsAtUnitVariance, double weight) const {
    if (variance > Message::LARGEST_VARIANCE) return Message::WIDE_COMPONENT_PENALTY;
    if (!(std::isnormal(variance) && variance > 0)) return std::numeric_limits<double>::quiet_NaN();
    return bitsAtUnitVariance + weight * log2FromBelow(variance);
  }

  // What the bound needs of the number of deviations alone: the lengths at
  // variance 1 of a component about zero and about its own mean, the
  // weights of log2 of the two variances and the reciprocals of their
  // divisors.
  struct CountTerms {
    double zeroMeanAtUnitVariance = 0;
    double ownMeanAtUnitVariance = 0;
    double offCurveWeight = 0;
    double alongWeight = 0;
    double perOffCurve = 0;
    double perAlong = 0;
  };
  static CountTerms termsFor(int count);
  // termsFor, worked out once for the counts that stretches have.
  static const CountTerms& tabledTerms(int count);
  // bitsAtUnitVariances from the parts known so far.
  void sumBitsAtUnitVariances();

  // Far above the rounding of the lengths compared (a few units in the last
  // place of numbers below 10^7 bits, and of the variances taken with a
  // reciprocal of the count), far below any difference that matters.
  static constexpr double ABSOLUTE_MARGIN = 1e-3;
  static constexpr double RELATIVE_MARGIN = 1e-9;

  // The table, looked up once per fit rather than at every point.
  const Log2FromBelow& log2FromBelow = Log2FromBelow::table();
  int count;
  double fixedBits;
  double abandonAt;
  bool active;
  double offPlaneBits = 0;
  // The length less the two logarithmic terms of the components still
  // being measured, summed once per fit.
  double bitsAtUnitVariances = 0;
  CountTerms terms;
  double offCurveSquares = 0;
  int alongCount = 0;
  double alongMean = 0;
  double alongSquares = 0;
};

#endif
