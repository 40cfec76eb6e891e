#ifndef TRACEFIT_SEGMENTATION_CANONICALFRAME_H
#define TRACEFIT_SEGMENTATION_CANONICALFRAME_H

#include <array>
#include <vector>

#include "libvorn/Matrix.h"
#include "libvorn/Point.h"
#include "segmentation/FitObserver.h"
#include "segmentation/FitOptions.h"
#include "support/Coordinates.h"

// The canonical orientation of a trace and its bounding box: the first
// point at the origin, the last on the positive X axis, the second in the
// XY plane on the side of non-negative Y. Every structure is segmented in
// that one position, whatever the coordinates of its file.
class CanonicalFrame {
 public:
  // Moves the trace (at least two points) into the canonical frame, step by
  // step, and measures the bounding box of the result. A verbose fit tells
  // the observer every step.
  static CanonicalFrame of(const std::vector<vorn::Point<double>>& trace, const FitOptions& options,
                           FitObserver& observer);

  // The steps, each a matrix for the trace as the previous steps left it.
  // The 4 x 4 translation that takes the point to the origin.
  static vorn::Matrix<double> translationToOrigin(const vorn::Point<double>& first);
  static vorn::Point<double> projectOnXZPlane(const vorn::Point<double>& point);
  static vorn::Point<double> projectOnYZPlane(const vorn::Point<double>& point);
  // About the Y axis: a point of the XZ plane onto the X axis.
  static vorn::Matrix<double> rotateLastOntoXYPlane(const vorn::Point<double>& point);
  // About the Z axis: a point of the XY plane onto the positive X axis.
  static vorn::Matrix<double> rotateInXYPlane(const vorn::Point<double>& point);
  // About the X axis: a point of the YZ plane onto the positive Y axis.
  static vorn::Matrix<double> rotateSecondOntoXYPlane(const vorn::Point<double>& point);
  // The rotation completed to 4 x 4, times the translation.
  static vorn::Matrix<double> transformationOf(vorn::Matrix<double> rotation,
                                               const vorn::Matrix<double>& translation);

  // The smallest and largest value of the axis (0, 1 or 2) over the points;
  // refuses an empty list or another axis.
  static double maximum(const Coordinates& coordinates, unsigned axis);
  static double minimum(const Coordinates& coordinates, unsigned axis);
  // The volume of the axis-aligned bounding box; a side is never taken
  // shorter than the accuracy of a coordinate, so that a flat or straight
  // trace still has a finite, positive null model.
  static double boundingBoxVolume(const Coordinates& coordinates);

  const Coordinates& getCoordinates() const { return coordinates; }
  const vorn::Matrix<double>& getTransformation() const { return transformation; }
  double getVolume() const { return volume; }

 private:
  CanonicalFrame() = default;

  Coordinates coordinates;
  vorn::Matrix<double> transformation;
  double volume = 0;
};

#endif
