#ifndef TRACEFIT_SEGMENTATION_MESSAGE_H
#define TRACEFIT_SEGMENTATION_MESSAGE_H

// Code lengths, in bits, of values, points and lists of deviations under the
// simple statistical models of the Minimum Message Length segmentation.

#include <array>
#include <vector>

#include "segmentation/FitOptions.h"
#include "support/Coordinates.h"

class Message {
 public:
  // Every coordinate of a trace point is stated to this accuracy.
  static constexpr double ACCURACY = 0.001;
  static constexpr double TWO_PI = 6.283185307179586;
  static constexpr double FOUR_PI = 12.566370614359172;
  // Lattice quantisation constants of one and two dimensions: 1/12 and
  // 5 / (36 sqrt 3).
  static constexpr double LATTICE_CONSTANT_1D = 0.08333333333333333;
  static constexpr double LATTICE_CONSTANT_2D = 0.08018753738744804;
  // The prior on a deviation's standard deviation spans 0.003 to 4 angstrom.
  static constexpr double STANDARD_DEVIATION_RANGE = 1333.3333333333333;
  // A component spread wider than this is not worth a normal model; it is
  // priced prohibitively instead so that the stretch loses to any other cut.
  static constexpr double LARGEST_VARIANCE = 16.0;
  static constexpr double WIDE_COMPONENT_PENALTY = 1000000;
  // The mean of the along-the-curve component is stated within this range.
  static constexpr double MEAN_RANGE = 10.0;
  // Normalises the log-star code so that its probabilities sum to one.
  static constexpr double LOG_STAR_CONSTANT = 2.865;
  // Consecutive C-alpha atoms lie 3.8 +- 0.4 angstrom apart.
  static constexpr double SPHERE_RADIUS_MEAN = 3.8;
  static constexpr double SPHERE_RADIUS_VARIANCE = 0.16000000000000003;

  Message();
  // Splits the triples into their x, y and z components. The parameters are
  // kept only as a record of the run; no encoding reads them.
  Message(const Coordinates& coordinates, const FitOptions& parameters);
  // The same split without a record of the run, for callers that price
  // many lists and need not copy the parameters each time.
  explicit Message(const Coordinates& coordinates);

  // Component 0, 1 or 2: the x, y or z values in list order.
  const std::vector<double>& getComponent(int index) const;

  // Stating x to ACCURACY under a normal density (the third argument is the
  // variance, not the standard deviation).
  static double msglenNormal(double x, double mean, double variance);
  // Stating one point uniformly inside a volume, each coordinate to the
  // given accuracy.
  static double encodeUsingNullModel(double volume, double accuracy);
  // Stating a point on a sphere of the given radius around a known point.
  static double encodeUsingSphereModel(double radius);
  // Wallace-Freeman length of `count` values under a zero-mean normal whose
  // variance is estimated; `prior` is the range term of the variance's prior.
  static double encodeWallaceFreeman(int count, double variance, double prior);
  // The same with the mean estimated too, stated within `meanRange`.
  static double encodeWallaceFreeman(int count, double variance, double meanRange, double prior);
  // Prices the held deviations: x and y about zero, z about its own mean.
  double encodeUsingNormalModel() const;
  // The same on the three components held in buffers of `count` values each
  // (off the plane, off the curve, along the curve), without a copy.
  static double encodeUsingNormalModel(const double* x, const double* y, const double* z,
                                       int count);
  // encodeWallaceFreeman of `count` values at variance 1 with the prior of
  // the normal model, about zero and about their own mean.
  static double zeroMeanBitsAtUnitVariance(int count);
  static double ownMeanBitsAtUnitVariance(int count);
  // Universal log-star code of a positive integer; throws std::range_error
  // below 1.
  static double encodeUsingLogStarModel(double x);

 private:
  static double encodeZeroMeanComponent(const double* component, int count);

  FitOptions parameters;
  std::array<std::vector<double>, 3> components;
};

#endif
