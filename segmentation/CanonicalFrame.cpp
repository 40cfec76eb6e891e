/*
 * Moves a trace into a standard position by one translation and three rotations, and measures its
 * bounding box there. Each step derives its matrix from the points as the step before left them,
 * so the order is fixed: the rotations turn about the origin, and the last one must not disturb
 * the last point. The matrices are multiplied up along the way into a single 4 x 4 transformation.
 * Observer calls are made only when verbose is 1, and the moves are the same without them.
 */
#include "segmentation/CanonicalFrame.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "libvorn/Geometry.h"
#include "libvorn/Line.h"
#include "libvorn/Plane.h"
#include "support/Numeric.h"
#include "support/Refusal.h"

using vorn::Matrix;
using vorn::Point;
using vorn::Vector;

namespace {

const Point<double> ORIGIN(0, 0, 0);

// A side of the bounding box is never taken shorter than the accuracy to
// which a coordinate is stated.
const double SMALLEST_SIDE = 0.001;

// The rotation about `rotationAxis` by the angle between O->axisPoint and
// O->point, positive or negative as the caller decides. A point at the origin
// has no direction, and is left where it is (a rotation by 0).
Matrix<double> rotationToAxis(const Point<double>& point, const Point<double>& axisPoint,
                              const Vector<double>& rotationAxis, bool positive) {
  double angle = 0;
  if (point.positionVector().l2Norm() > ZERO_THRESHOLD) {
    // The angle carries no direction of turn here, hence the flag from the caller. A result that
    // is not finite is replaced by 0, as it would otherwise spread through the matrix into every
    // coordinate.
    angle = vorn::geometry::angle(vorn::Line<double>(ORIGIN, axisPoint),
                                  vorn::Line<double>(ORIGIN, point));
    if (!std::isfinite(angle)) angle = 0;
  }
  return vorn::geometry::rotationMatrix(rotationAxis, positive ? angle : -angle);
}

// The trace as the orientation moves it: every point by every matrix in
// turn, as a coordinate set moves its points.
class MovingTrace {
 public:
  // Works on its own copy, so the caller's trace stays as read and can be compared with the moved
  // points at the end.
  explicit MovingTrace(const std::vector<Point<double>>& points) : points(points) {}

  void transform(const Matrix<double>& m) {
    for (auto& p : points) {
      Point<double> q = vorn::geometry::transform(p, m);
      p.x(q.x());
      p.y(q.y());
      p.z(q.z());
    }
  }

  Coordinates coordinates() const {
    Coordinates result;
    result.reserve(points.size());
    for (const auto& p : points) result.push_back({p.x(), p.y(), p.z()});
    return result;
  }

  const std::vector<Point<double>>& getPoints() const { return points; }

 private:
  std::vector<Point<double>> points;
};

double sideLength(const Coordinates& coordinates, unsigned axis) {
  // Sides of 10, 4 and 0 count as 10, 4 and 0.001, giving a volume of 0.04 instead of 0.
  return std::max(SMALLEST_SIDE, CanonicalFrame::maximum(coordinates, axis) -
                                     CanonicalFrame::minimum(coordinates, axis));
}

void refuseEmptyOrAxis(const Coordinates& coordinates, unsigned axis) {
  // Must run before coordinates[0] is read. The axis is unsigned, so the one comparison covers
  // every wrong index.
  if (coordinates.empty()) failInWords("Empty list of coordinates passed ...\nexiting ...\n");
  if (axis > 2) failInWords("Index exceeds std::array<> size ...\nexiting ...\n");
}

}  // namespace

Matrix<double> CanonicalFrame::translationToOrigin(const Point<double>& first) {
  Matrix<double> translation = Matrix<double>::identity(4);
  // The offsets go into the fourth column: a first point (5, -2, 1) gives -5, 2 and -1 there.
  translation[0][3] = -first.x();
  translation[1][3] = -first.y();
  translation[2][3] = -first.z();
  return translation;
}

Point<double> CanonicalFrame::projectOnXZPlane(const Point<double>& point) {
  vorn::Plane<double> xz(ORIGIN, Point<double>(1, 0, 0), Point<double>(0, 0, 1));
  return vorn::geometry::project(point, xz);
}

Point<double> CanonicalFrame::projectOnYZPlane(const Point<double>& point) {
  vorn::Plane<double> yz(ORIGIN, Point<double>(0, 0, 1), Point<double>(0, 1, 0));
  return vorn::geometry::project(point, yz);
}

Matrix<double> CanonicalFrame::rotateLastOntoXYPlane(const Point<double>& point) {
  // With the last point at (3, 12, 4), the projection is (3, 0, 4). The angle to X is about 53.1
  // degrees, taken as positive because z is above 0, and the turn about Y brings the point to (5,
  // 12, 0).
  return rotationToAxis(point, Point<double>(1, 0, 0), Vector<double>{0, 1, 0}, point.z() > 0);
}

Matrix<double> CanonicalFrame::rotateInXYPlane(const Point<double>& point) {
  // The sign is the reverse of the turn about Y, since a positive turn about Z leads from X
  // towards Y. The point (5, 12, 0) needs about -67.4 degrees and ends at (13, 0, 0).
  return rotationToAxis(point, Point<double>(1, 0, 0), Vector<double>{0, 0, 1}, !(point.y() > 0));
}

Matrix<double> CanonicalFrame::rotateSecondOntoXYPlane(const Point<double>& point) {
  // A second point (2, 3, 4) projects to (0, 3, 4) and turns by about -53.1 degrees to (2, 5, 0).
  // Its x does not change, and neither does a last point that lies on the X axis.
  return rotationToAxis(point, Point<double>(0, 1, 0), Vector<double>{1, 0, 0}, !(point.z() > 0));
}

Matrix<double> CanonicalFrame::transformationOf(Matrix<double> rotation,
                                                const Matrix<double>& translation) {
  // The rotation comes by value, so resizing it does not touch the caller's 3 x 3 matrix. The
  // corner must be 1 for a homogeneous point to keep its scale, and with the translation on the
  // right the shift is applied first.
  rotation.changeDimensions(4, 4);
  rotation[3][3] = 1;
  return rotation * translation;
}

double CanonicalFrame::maximum(const Coordinates& coordinates, unsigned axis) {
  refuseEmptyOrAxis(coordinates, axis);
  double largest = coordinates[0][axis];
  for (const auto& point : coordinates) largest = std::max(largest, point[axis]);
  return largest;
}

double CanonicalFrame::minimum(const Coordinates& coordinates, unsigned axis) {
  refuseEmptyOrAxis(coordinates, axis);
  double smallest = coordinates[0][axis];
  for (const auto& point : coordinates) smallest = std::min(smallest, point[axis]);
  return smallest;
}

double CanonicalFrame::boundingBoxVolume(const Coordinates& coordinates) {
  return sideLength(coordinates, 0) * sideLength(coordinates, 1) * sideLength(coordinates, 2);
}

CanonicalFrame CanonicalFrame::of(const std::vector<Point<double>>& trace,
                                  const FitOptions& options, FitObserver& observer) {
  const bool verbose = options.verbose == 1;
  MovingTrace moving(trace);
  // Wraps a move in its messages. The dump comes after move(), so it shows the trace as that step
  // leaves it; move() itself runs whether or not the fit is verbose.
  auto step = [&](const char* opening, const char* dump, auto move) {
    if (verbose) observer.detail(opening);
    move();
    if (verbose) observer.detail("[OK]\n");
    if (verbose) observer.orientationStep(dump, moving.coordinates());
  };
  if (verbose) {
    observer.detail("Transforming the protein to a standard canonical form ...\n");
    observer.orientationStep("experiments/before_translation", moving.coordinates());
  }
  Matrix<double> translation;
  Matrix<double> rotation = Matrix<double>::identity(3);
  step("Translation to origin ... ", "experiments/after_translation", [&] {
    translation = translationToOrigin(moving.getPoints()[0]);
    moving.transform(translation);
  });
  step("Rotating protein so that last point lies on X-axis ... ", "experiments/rotate_last_point",
       [&] {
         // Only x and z matter to a turn about Y, so y is projected away before the angle is
         // taken. A last point on the Y axis projects to the origin and gives no turn.
         Matrix<double> r = rotateLastOntoXYPlane(projectOnXZPlane(moving.getPoints().back()));
         moving.transform(r);
         // The newest matrix goes on the left, because it acts on points the earlier ones have
         // already moved. Swapping the factors would give a transformation that disagrees with the
         // moved trace.
         rotation = r * rotation;
         // Needs the last point read afresh: the turn just made has brought its z to 0, so it can
         // be used without a projection.
         r = rotateInXYPlane(moving.getPoints().back());
         moving.transform(r);
         rotation = r * rotation;
       });
  step("Rotating protein so that second point lies on XY plane ... ",
       "experiments/rotate_second_point", [&] {
         // Reads index 1, hence the need for at least two points. If the second point lies on the
         // X axis by now, its projection is the origin and the trace stays put.
         Matrix<double> r = rotateSecondOntoXYPlane(projectOnYZPlane(moving.getPoints()[1]));
         moving.transform(r);
         rotation = r * rotation;
       });

  CanonicalFrame frame;
  frame.transformation = transformationOf(rotation, translation);
  // These are the points moved step by step, not the trace multiplied by the combined matrix, so
  // rounding can make the two differ slightly.
  frame.coordinates = moving.coordinates();
  frame.volume = boundingBoxVolume(frame.coordinates);
  if (verbose) {
    observer.transformationFound(frame.transformation);
    observer.transformationChecked(frame.transformation, trace, moving.getPoints());
    std::ostringstream text;
    text << "Transformation to standard form done ...\n";
    text << "Number of residues: " << trace.size() << "\n";
    text << "boundary values:\n";
    for (unsigned axis = 0; axis < 3; axis++) {
      text << minimum(frame.coordinates, axis) << " " << maximum(frame.coordinates, axis) << "\n";
    }
    text << "bounding box volume: " << frame.volume << "\n";
    observer.detail(text.str());
  }
  return frame;
}
