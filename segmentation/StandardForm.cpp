#include "segmentation/StandardForm.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

#include "libvorn/Geometry.h"
#include "libvorn/Line.h"
#include "libvorn/Plane.h"
#include "results/FitReport.h"
#include "results/OutputFiles.h"
#include "results/ReportRows.h"
#include "results/Structure.h"
#include "segmentation/Message.h"

using vorn::Matrix;
using vorn::Point;
using vorn::Vector;

namespace {

const Point<double> ORIGIN(0, 0, 0);

// A side of the bounding box is never taken shorter than the accuracy to
// which a coordinate is stated: a flat or straight trace then still has a
// finite, positive null model.
const double SMALLEST_SIDE = 0.001;

std::string formatted(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

StandardForm::StandardForm(Parameters& parameters, Structure* structure, Reporting reporting)
    : parameters(parameters),
      structure(structure),
      rotation(Matrix<double>::identity(3)),
      originalCoordinates(structure->getCoordinates()),
      numberOfResidues(static_cast<int>(originalCoordinates.size())),
      reporting(reporting) {
  bool bezier = !this->parameters.controlPoints.empty();
  // The linear model prices every stretch; the Bezier models only the short
  // ones.
  int span = bezier ? MAXIMUM_STRETCH : numberOfResidues;
  codeLengthMatrix = CodeLengthMatrix(numberOfResidues, span);
  outputFile = createOutputFile(this->parameters.controlPoints.size() >= 2);
  writeReportHeader();
}

void StandardForm::writeReportHeader() {
  if (reporting == Reporting::None) return;
  std::ofstream report;
  if (!openOutputFile(report, outputFile)) return;
  FitReport::writeRunHead(report, parameters, static_cast<size_t>(numberOfResidues));
}

void StandardForm::appendToReport(const std::string& text) {
  if (reporting == Reporting::None) return;
  std::ofstream report;
  if (!openOutputFile(report, outputFile, std::ios::out | std::ios::app)) return;
  report << text;
}

std::string StandardForm::createOutputFile(bool nonlinear) {
  return OutputFiles(parameters)
      .path(extractName(parameters.pdbFile) + (nonlinear ? "-nonlinear-fit" : "-linear-fit") +
            ".log");
}

Segmentation StandardForm::fitModels() {
  transform();
  boundingBox();
  fitNullModel();
  if (!parameters.controlPoints.empty()) return fitBezierCurveModel();
  return fitLinearModel();
}

// ---------------------------------------------------------------------------
// Canonical orientation

void StandardForm::updateCoordinates() { coordinates = structure->getCoordinates(); }

void StandardForm::dumpCoordinates(const char* path) {
  if (parameters.verbose == 1) writeToFile(coordinates, path);
}

void StandardForm::transform() {
  updateCoordinates();
  if (parameters.verbose == 1) {
    std::cout << "Transforming the protein to a standard canonical form ...\n";
  }
  dumpCoordinates("experiments/before_translation");
  translateToOrigin();
  updateCoordinates();
  dumpCoordinates("experiments/after_translation");
  rotateLastPoint();
  updateCoordinates();
  dumpCoordinates("experiments/rotate_last_point");
  rotateSecondPoint();
  updateCoordinates();
  dumpCoordinates("experiments/rotate_second_point");
  transformationMatrix();
  if (parameters.verbose == 1) {
    structure->validateTransformation(transformation);
    std::cout << "Transformation to standard form done ..." << std::endl;
    std::cout << "Number of residues: " << numberOfResidues << std::endl;
  }
}

void StandardForm::translateToOrigin() {
  if (parameters.verbose == 1) std::cout << "Translation to origin ... ";
  updateCoordinates();
  const std::array<double, 3>& first = coordinates[0];
  translation = Matrix<double>::identity(4);
  for (int axis = 0; axis < 3; axis++) translation[axis][3] = -first[axis];
  structure->transform(translation);
  if (parameters.verbose == 1) std::cout << "[OK]" << std::endl;
}

void StandardForm::rotateLastPoint() {
  if (parameters.verbose == 1) {
    std::cout << "Rotating protein so that last point lies on X-axis ... ";
  }
  Point<double> last(coordinates.back());
  Matrix<double> r = projectAndRotateLast(last);
  structure->transform(r);
  rotation = r * rotation;

  updateCoordinates();
  last = Point<double>(coordinates.back());
  r = rotateInXYPlane(last);
  structure->transform(r);
  rotation = r * rotation;
  if (parameters.verbose == 1) std::cout << "[OK]" << std::endl;
}

void StandardForm::rotateSecondPoint() {
  if (parameters.verbose == 1) {
    std::cout << "Rotating protein so that second point lies on XY plane ... ";
  }
  updateCoordinates();
  Point<double> second(coordinates[1]);
  Matrix<double> r = projectAndRotateSecond(second);
  structure->transform(r);
  rotation = r * rotation;
  if (parameters.verbose == 1) std::cout << "[OK]" << std::endl;
}

Matrix<double> StandardForm::projectAndRotateLast(Point<double>& point) {
  Point<double> projected = projectOnXZPlane(point);
  return rotateLastOntoXYPlane(projected);
}

Point<double> StandardForm::projectOnXZPlane(Point<double>& point) {
  vorn::Plane<double> xz(ORIGIN, Point<double>(1, 0, 0), Point<double>(0, 0, 1));
  return vorn::geometry::project(point, xz);
}

Point<double> StandardForm::projectOnYZPlane(Point<double>& point) {
  vorn::Plane<double> yz(ORIGIN, Point<double>(0, 0, 1), Point<double>(0, 1, 0));
  return vorn::geometry::project(point, yz);
}

// The rotation about `rotationAxis` by the angle between O->axisPoint and
// O->point, positive or negative as the caller decides. A point at the origin
// has no direction, and is left where it is (a rotation by 0).
Matrix<double> StandardForm::rotationToAxis(const Point<double>& point,
                                            const Point<double>& axisPoint,
                                            const Vector<double>& rotationAxis, bool positive) {
  double angle = 0;
  if (point.positionVector().l2Norm() > ZERO_THRESHOLD) {
    angle = vorn::geometry::angle(vorn::Line<double>(ORIGIN, axisPoint),
                                  vorn::Line<double>(ORIGIN, point));
    if (!std::isfinite(angle)) angle = 0;
  }
  return vorn::geometry::rotationMatrix(rotationAxis, positive ? angle : -angle);
}

Matrix<double> StandardForm::rotateLastOntoXYPlane(Point<double>& point) {
  return rotationToAxis(point, Point<double>(1, 0, 0), Vector<double>{0, 1, 0}, point.z() > 0);
}

Matrix<double> StandardForm::rotateInXYPlane(Point<double>& point) {
  return rotationToAxis(point, Point<double>(1, 0, 0), Vector<double>{0, 0, 1}, !(point.y() > 0));
}

Matrix<double> StandardForm::projectAndRotateSecond(Point<double>& point) {
  Point<double> projected = projectOnYZPlane(point);
  return rotateSecondOntoXYPlane(projected);
}

Matrix<double> StandardForm::rotateSecondOntoXYPlane(Point<double>& point) {
  return rotationToAxis(point, Point<double>(0, 1, 0), Vector<double>{1, 0, 0}, !(point.z() > 0));
}

void StandardForm::transformationMatrix() {
  rotation.changeDimensions(4, 4);
  rotation[3][3] = 1;
  transformation = rotation * translation;
  if (parameters.verbose != 1) return;
  std::ofstream file;
  if (!openOutputFile(file, "experiments/transformation_matrices")) return;
  file << "Transformation matrix:\n";
  for (int row = 0; row < 4; row++) {
    for (int column = 0; column < 4; column++) file << transformation[row][column] << " ";
    file << "\n";
  }
}

double StandardForm::getMaximum(unsigned axis) {
  if (coordinates.empty()) fail("Empty list of coordinates passed ...\nexiting ...\n");
  if (axis > 2) fail("Index exceeds std::array<> size ...\nexiting ...\n");
  double largest = coordinates[0][axis];
  for (const auto& point : coordinates) largest = std::max(largest, point[axis]);
  return largest;
}

double StandardForm::getMinimum(unsigned axis) {
  if (coordinates.empty()) fail("Empty list of coordinates passed ...\nexiting ...\n");
  if (axis > 2) fail("Index exceeds std::array<> size ...\nexiting ...\n");
  double smallest = coordinates[0][axis];
  for (const auto& point : coordinates) smallest = std::min(smallest, point[axis]);
  return smallest;
}

double StandardForm::sideLength(unsigned axis) {
  return std::max(SMALLEST_SIDE, getMaximum(axis) - getMinimum(axis));
}

void StandardForm::boundingBox() {
  updateCoordinates();
  volume = sideLength(0) * sideLength(1) * sideLength(2);
  if (parameters.verbose == 1) {
    std::cout << "boundary values:\n";
    for (unsigned axis = 0; axis < 3; axis++) {
      std::cout << getMinimum(axis) << " " << getMaximum(axis) << "\n";
    }
    std::cout << "bounding box volume: " << volume << std::endl;
  }
  appendToReport("Bounding box volume: " + formatted(volume) + "\n");
}

// ---------------------------------------------------------------------------
// Models

void StandardForm::fitNullModel() {
  double length = Message::encodeUsingNullModel(volume, Message::ACCURACY) * (numberOfResidues - 1);
  double perResidue = length / (numberOfResidues - 1);
  if (parameters.verbose == 1) {
    std::cout << "*** NULL MODEL ***\n";
    std::cout << "Null Model Fit: " << length << " bits.\n";
    std::cout << "Bits per residue: " << perResidue << "\n\n";
  }
  nullBits = length;
  nullBitsPerResidue = perResidue;
  appendToReport("Null Model Fit: " + formatted(length) +
                 " bits.\nBits per residue: " + formatted(perResidue) + "\n\n");
}

void StandardForm::fitSphereModel() {
  double length = 0;
  for (int k = 1; k < numberOfResidues; k++) {
    double distance = (Point<double>(coordinates[k]) - Point<double>(coordinates[k - 1]))
                          .positionVector()
                          .l2Norm();
    length += Message::encodeUsingSphereModel(distance);
  }
  double perResidue = length / (numberOfResidues - 1);
  if (parameters.verbose == 1) {
    std::cout << "*** SPHERE FIT ***\n";
    std::cout << "Sphere Model Fit: " << length << " bits.\n";
    std::cout << "Bits per residue: " << perResidue << "\n\n";
  }
  appendToReport("Sphere Model Fit: " + formatted(length) +
                 " bits.\nBits per residue: " + formatted(perResidue) + "\n\n");
}

Segment StandardForm::getSegment(unsigned start, unsigned end) {
  if (end < start) {
    fail(
        "Index of segment's end point is less than the index "
        " of the segment's start point...\n");
  }
  Coordinates stretch(coordinates.begin() + start, coordinates.begin() + end + 1);
  return Segment(std::move(stretch), parameters, volume);
}

Segmentation StandardForm::fitLinearModel() {
  if (parameters.verbose == 1) std::cout << "*** LINEAR FIT ***\n";
  computeCodeLengthMatrix();
  SegmentationResult result = optimalSegmentation();
  printLinearSegmentation(result);
  return Segmentation();
}

void StandardForm::computeCodeLengthMatrix() {
  for (int i = 0; i < numberOfResidues; i++) {
    for (int j = i + 1; j < numberOfResidues; j++) {
      std::cout << "Segment: " << i << " " << j << std::endl;
      Segment segment = getSegment(i, j);
      if (segment.fitLinear())
        codeLengthMatrix.set(i, j, segment.getLinearFit());
      else
        codeLengthMatrix.setUnpriced(i, j);
    }
  }
}

bool StandardForm::bestBezierFit(Segment& segment, OptimalFit& best, double abandonAt) {
  bool found = false;
  for (int count : parameters.controlPoints) {
    // Only a strictly shorter fit replaces the best: on equal lengths the
    // curve with fewer control points stays. So a fit may stop as soon as it
    // is known not to be shorter.
    double limit = found ? std::min(abandonAt, best.getMessageLength()) : abandonAt;
    OptimalFit fit = segment.fitBezierCurve(count, limit);
    if (!fit.isPriced()) continue;
    if (!found || fit < best) {
      best = fit;
      found = true;
    }
  }
  return found;
}

void StandardForm::computeCodeLengthMatrixBezier() {
  for (int i = 0; i < numberOfResidues; i++) computeCodeLengthRowBezier(i);
  if (parameters.verbose != 1) return;
  std::ofstream file;
  // The classic run names the file without "./", as its warning shows.
  std::string path = parameters.outputDirectory.empty()
                         ? "output/codeLengthBezier"
                         : OutputFiles(parameters).path("codeLengthBezier");
  if (!openOutputFile(file, path)) return;
  file << "# of residues: " << numberOfResidues << "\n";
  codeLengthMatrix.writeTable(file);
}

void StandardForm::computeCodeLengthRowBezier(int i) {
  for (int j = i + 1; j <= codeLengthMatrix.lastEnd(i); j++) {
    Segment segment = getSegment(i, j);
    segment.estimateFreeParameters();
    OptimalFit best;
    if (bestBezierFit(segment, best))
      codeLengthMatrix.set(i, j, best.getMessageLength());
    else
      codeLengthMatrix.setUnpriced(i, j);
    if (parameters.verbose == 1) {
      std::cout << "Segment: " << i << " " << j << " " << codeLengthMatrix.get(i, j) << "\n";
    }
  }
}

namespace {

// The length at which a fit of the stretch i .. j is abandoned: beyond it
// the total through the stretch, shortest[i] + length, certainly exceeds
// `bestTotal`, the shortest total for residues 0 .. j found so far. The slack
// lies far above the rounding of the subtraction and the sum, so such a
// total is strictly larger in floating point too, and is never chosen, not
// even on a tie.
double abandonmentLength(double bestTotal, double shortestBefore) {
  if (!std::isfinite(bestTotal) || !std::isfinite(shortestBefore)) {
    return std::numeric_limits<double>::infinity();
  }
  double slack = 1e-9 * (1 + std::fabs(bestTotal) + std::fabs(shortestBefore));
  return (bestTotal - shortestBefore) + slack;
}

}  // namespace

// shortest[j] is the shortest message for residues 0 .. j, as the dynamic
// programme computes it. Within a column the shortest stretches come first,
// as they are the quickest to fit and usually set a tight total. A stretch
// whose best fit is abandoned keeps the best of its completed fits, which
// is then either its exact length or a total beyond the best one, or is
// left unpriced; either way the dynamic programme never chooses it.
void StandardForm::computeCodeLengthsForSegmentation() {
  std::vector<double> shortest(numberOfResidues, 0.0);
  for (int j = 1; j < numberOfResidues; j++) {
    double bestTotal = std::numeric_limits<double>::infinity();
    int firstStart = std::max(0, j - codeLengthMatrix.getSpan() + 1);
    for (int i = j - 1; i >= firstStart; i--) {
      Segment segment = getSegment(i, j);
      segment.estimateFreeParameters();
      OptimalFit best;
      if (!bestBezierFit(segment, best, abandonmentLength(bestTotal, shortest[i]))) {
        codeLengthMatrix.setUnpriced(i, j);
        continue;
      }
      codeLengthMatrix.set(i, j, best.getMessageLength());
      double total = best.getMessageLength() + shortest[i];
      if (total < bestTotal) bestTotal = total;
    }
    shortest[j] = bestTotal;
  }
}

SegmentationResult StandardForm::optimalSegmentation() {
  SegmentationResult result = codeLengthMatrix.shortestSegmentation();
  double total = result.first;
  optimalBitsPerResidue = total / (numberOfResidues - 1);
  if (parameters.verbose == 1) {
    std::cout << "Best fit: " << total << " bits." << std::endl;
    std::cout << "Bits per residue: " << optimalBitsPerResidue << std::endl;
  }
  return result;
}

// Only the message lengths of the stretches are kept while the matrix is
// filled; the fits of the few chosen stretches are made again, identically.
std::vector<OptimalFit> StandardForm::refitChosenStretches(const std::vector<int>& boundaries) {
  std::vector<OptimalFit> fits;
  for (size_t k = 1; k < boundaries.size(); k++) {
    Segment segment = getSegment(boundaries[k - 1], boundaries[k]);
    segment.estimateFreeParameters();
    OptimalFit best;
    bestBezierFit(segment, best);
    fits.push_back(best);
  }
  return fits;
}

Segmentation StandardForm::fitBezierCurveModel() {
  if (parameters.verbose == 1) std::cout << "*** BEZIER CURVE FIT ***\n";
  Segmentation segmentation;
  std::clock_t start = std::clock();
  std::cout << "Computing code length matrix ..." << std::flush;
  // A verbose run shows every entry of the matrix; otherwise only the
  // stretches that can take part in the shortest segmentation are needed.
  if (parameters.verbose == 1)
    computeCodeLengthMatrixBezier();
  else
    computeCodeLengthsForSegmentation();
  std::cout << " done\n";
  std::cout << "Computing the optimal segmentation ...";
  SegmentationResult result = optimalSegmentation();
  std::cout << " done\n";
  double seconds = static_cast<double>(std::clock() - start) / 1000000;

  std::cout << "Writing segmentation results to \"" << outputFile << "\" ...";
  printBezierSegmentation(result, seconds);
  std::cout << " done\n";

  std::vector<OptimalFit> chosenFits = refitChosenStretches(result.second);
  segmentation =
      structure->reconstruct(parameters.pdbFile, outputFile, codeLengthMatrix, chosenFits,
                             result.second, parameters.controlString, transformation);
  segmentation.setBitsPerResidue(nullBitsPerResidue, optimalBitsPerResidue);
  segmentation.setCoordinates(structure->getCoordinatesPoints());
  segmentation.setTime(seconds, 0);
  return segmentation;
}

namespace {

// The CPU time of the calling thread alone: pieces fitted side by side
// each count only their own work.
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

PieceFit StandardForm::fitPiece(const TracePiece& piece) {
  double started = threadCpuSeconds();
  transform();
  boundingBox();
  fitNullModel();
  if (parameters.verbose == 1)
    computeCodeLengthMatrixBezier();
  else
    computeCodeLengthsForSegmentation();
  SegmentationResult result = optimalSegmentation();
  std::vector<OptimalFit> chosenFits = refitChosenStretches(result.second);

  PieceFit fit(piece);
  fit.boundingBoxVolume = volume;
  fit.nullBits = nullBits;
  fit.totalBits = result.first;
  for (size_t k = 1; k < result.second.size(); k++) {
    fit.boundaries.push_back(piece.getFirst() + result.second[k - 1]);
    fit.segmentBits.push_back(codeLengthMatrix.get(result.second[k - 1], result.second[k]));
  }
  fit.boundaries.push_back(piece.getFirst() + result.second.back());
  fit.controlPolygons = controlPolygonsInFileFrame(chosenFits, result.second);
  fit.cpuSeconds = threadCpuSeconds() - started;
  return fit;
}

// As the rebuilt structure places them: the ends of every curve are the
// atoms as read, so that neighbouring curves meet exactly; only the
// intermediate points are mapped back.
std::vector<std::vector<Point<double>>> StandardForm::controlPolygonsInFileFrame(
    const std::vector<OptimalFit>& fits, const std::vector<int>& boundaries) const {
  Matrix<double> inverse = transformation.inverse();
  std::vector<std::vector<Point<double>>> polygons;
  for (size_t k = 1; k < boundaries.size(); k++) {
    std::vector<Point<double>> polygon = {Point<double>(originalCoordinates[boundaries[k - 1]])};
    const OptimalFit& fit = fits[k - 1];
    for (int j = 1; j <= fit.getNumberOfControlPoints() - 2; j++) {
      polygon.push_back(vorn::geometry::transform(fit.getControlPoints()[j], inverse));
    }
    polygon.push_back(Point<double>(originalCoordinates[boundaries[k]]));
    polygons.push_back(polygon);
  }
  return polygons;
}

void StandardForm::printLinearSegmentation(SegmentationResult& result) {
  const std::vector<int>& boundaries = result.second;
  std::ostringstream text;
  text << "Linear model fit: " << result.first << " bits.\n";
  text << "Bits per residue: " << result.first / (numberOfResidues - 1) << "\n\n";
  text << "# of linear segments: " << boundaries.size() - 1 << "\n\n";
  for (size_t k = 1; k < boundaries.size(); k++) {
    int a = boundaries[k - 1], b = boundaries[k];
    text << "Segment # " << k << "\n";
    text << "Residue stretch: [" << a << ", " << b << "]\n";
    text << "Length of the segment: " << b - a + 1 << "\n";
    text << "\t\tMessage length: " << codeLengthMatrix.get(a, b) << "\n\n";
  }
  appendToReport(text.str());
}

void StandardForm::printBezierSegmentation(SegmentationResult& result, double seconds) {
  std::ostringstream text;
  text << "Bezier model fit: " << result.first << " bits.\n";
  text << "Bits per residue: " << result.first / (numberOfResidues - 1) << "\n\n";
  text << "# of segments: " << result.second.size() - 1 << "\n\n";
  text << "CPU time used: " << seconds << " secs.\n\n";
  ReportRows::writeHead(text);
  appendToReport(text.str());
}
