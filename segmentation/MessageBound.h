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

class MessageBound {
 public:
  // `count` deviations will be measured; `fixedBits` is the rest of the
  // message (the curve and the counts). The bound is "reached" once the
  // length is certainly at least `abandonAt`; an infinite `abandonAt` turns
  // every test off.
  MessageBound(int count, double fixedBits, double abandonAt);

  // The sum of squares of all off-plane deviations.
  void setOffPlane(double sumOfSquares);
  // One more point's deviation from the curve and step along it.
  void add(double offCurve, double along);

  // True when the message is certainly at least `abandonAt` bits long.
  bool reached() const;

 private:
  // The length of a component of the given variance, from its length at
  // variance 1 and the weight of log2 of the variance in it.
  static double componentBits(double variance, double bitsAtUnitVariance, double weight);
  // The same from below, with a tabled log2; not a number where the
  // variance is not a positive number.
  static double componentBitsFromBelow(double variance, double bitsAtUnitVariance, double weight);

  int count;
  double fixedBits;
  double abandonAt;
  bool active;
  double offPlaneBits = 0;
  // Lengths at variance 1 of a component about zero and about its own mean.
  double zeroMeanAtUnitVariance = 0;
  double ownMeanAtUnitVariance = 0;
  double offCurveSquares = 0;
  int alongCount = 0;
  double alongMean = 0;
  double alongSquares = 0;
};

#endif
