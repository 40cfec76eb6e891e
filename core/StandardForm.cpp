/*
 * Takes one C-alpha trace through a fit: it orients the structure, prices the trace under the null
 * model, fills a matrix of stretch costs, and has the cheapest chain of stretches picked and
 * reported. The steps talk through shared members: moves change the structure, `coordinates` is a
 * snapshot that must be refreshed after them, and `volume` and `codeLengthMatrix` carry results
 * forward. The pricing itself is left to `CodeLengthSearch` and the geometry to `CanonicalFrame`.
 * `fitModels` runs the steps in the order they depend on, so code that calls them singly must keep
 * that order.
 */
#include "core/StandardForm.h"

#include <cmath>
#include <ctime>
#include <sstream>
#include <utility>

#include "results/FileOutput.h"
#include "results/FitReport.h"
#include "results/OutputFolder.h"
#include "results/ReportRows.h"
#include "results/Structure.h"
#include "segmentation/CanonicalFrame.h"
#include "segmentation/Message.h"
#include "support/StructureName.h"

using vorn::Matrix;
using vorn::Point;

namespace {

// Default stream formatting keeps six significant digits, so 1234.5678 is reported as 1234.57.
std::string formatted(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

StandardForm::StandardForm(Parameters& parameters, Structure* structure)
    : StandardForm(parameters, structure, nullptr) {}

StandardForm::StandardForm(Parameters& parameters, Structure* structure, FitObserver& observer)
    : StandardForm(parameters, structure, &observer) {}

// Both public constructors end here. The count is taken from `originalCoordinates`, which works
// because the class declares that member before `numberOfResidues`. The structure is held by a
// plain pointer and moved in place, so it must outlive this object. `this->parameters` is the
// member copy, which the argument of the same name hides.
StandardForm::StandardForm(Parameters& parameters, Structure* structure, FitObserver* given)
    : parameters(parameters),
      structure(structure),
      rotation(Matrix<double>::identity(3)),
      originalCoordinates(structure->getCoordinates()),
      numberOfResidues(static_cast<int>(originalCoordinates.size())),
      observer(given) {
  if (observer == nullptr) {
    // The classic run names the matrix file without "./", as its warning
    // shows.
    ownConsole = std::make_unique<ConsoleProgress>(
        true, this->parameters.verbose == 1,
        this->parameters.outputDirectory.empty()
            ? "output/codeLengthBezier"
            : OutputFolder(this->parameters.outputDirectory, std::cout).path("codeLengthBezier"));
    observer = ownConsole.get();
  }
  bool bezier = !this->parameters.controlPoints.empty();
  // The linear model prices every stretch; the Bezier models only the short
  // ones.
  codeLengthMatrix = CodeLengthMatrix(
      numberOfResidues, bezier ? this->parameters.maxSegmentLength : numberOfResidues);
  // The file name turns on two or more entries in `controlPoints`, while the choice of model turns
  // on one or more.
  outputFile = createOutputFile(this->parameters.controlPoints.size() >= 2);
  writeReportHeader();
}

// Runs once, from the constructor, so the head precedes whatever the steps append. The facts
// passed are a default `InputFacts`. If the file cannot be opened, the head is skipped and the run
// goes on.
void StandardForm::writeReportHeader() {
  std::ofstream report;
  if (!openOutputFile(report, outputFile)) return;
  FitReport::writeRunHead(report, parameters, InputFacts(), static_cast<size_t>(numberOfResidues));
}

// Every step opens the report, appends its lines and closes it again.
void StandardForm::appendToReport(const std::string& text) {
  std::ofstream report;
  // Append mode keeps the lines of earlier steps; when opening fails, this text is dropped without
  // stopping the fit.
  if (!openOutputFile(report, outputFile, std::ios::out | std::ios::app)) return;
  report << text;
}

std::string StandardForm::createOutputFile(bool nonlinear) {
  return OutputFolder(parameters.outputDirectory, std::cout)
      .path(extractName(parameters.pdbFile) + (nonlinear ? "-nonlinear-fit" : "-linear-fit") +
            ".log");
}

// Builds a new search at each call from the current coordinates and volume. It is therefore useful
// only after `transform` and `boundingBox`: before them the coordinates are empty and the volume
// is 0.
CodeLengthSearch StandardForm::search() const {
  return CodeLengthSearch(coordinates, parameters, volume);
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

// Changes only the structure. `coordinates` still holds the old positions until
// `updateCoordinates` is called.
void StandardForm::move(const Matrix<double>& m) { structure->transform(m); }

// The translation comes first because a rotation leaves the origin fixed, so the first point stays
// there while the others are turned. Each step is followed by a refresh, since the next one
// derives its matrix from the positions just reached.
void StandardForm::transform() {
  const bool verbose = parameters.verbose == 1;
  updateCoordinates();
  if (verbose) {
    observer->detail("Transforming the protein to a standard canonical form ...\n");
    observer->orientationStep("experiments/before_translation", coordinates);
  }
  translateToOrigin();
  updateCoordinates();
  if (verbose) observer->orientationStep("experiments/after_translation", coordinates);
  rotateLastPoint();
  updateCoordinates();
  if (verbose) observer->orientationStep("experiments/rotate_last_point", coordinates);
  rotateSecondPoint();
  updateCoordinates();
  if (verbose) observer->orientationStep("experiments/rotate_second_point", coordinates);
  transformationMatrix();
  if (verbose) {
    structure->validateTransformation(transformation);
    observer->detail("Transformation to standard form done ...\nNumber of residues: " +
                     std::to_string(numberOfResidues) + "\n");
  }
}

void StandardForm::translateToOrigin() {
  if (parameters.verbose == 1) observer->detail("Translation to origin ... ");
  updateCoordinates();
  translation = CanonicalFrame::translationToOrigin(Point<double>(coordinates[0]));
  move(translation);
  if (parameters.verbose == 1) observer->detail("[OK]\n");
}

// Works in two turns: one found from the last point's projection on the XZ plane, then one within
// the XY plane. It reads `coordinates` at once without refreshing, so a caller must do that after
// any move.
void StandardForm::rotateLastPoint() {
  if (parameters.verbose == 1) {
    observer->detail("Rotating protein so that last point lies on X-axis ... ");
  }
  Point<double> last(coordinates.back());
  Matrix<double> r = projectAndRotateLast(last);
  move(r);
  // The newer matrix goes on the left, so it acts after the earlier ones: turns r1 then r2
  // accumulate as r2 * r1.
  rotation = r * rotation;

  // The second angle depends on where the first turn left the point; without this refresh it would
  // be computed from the old position.
  updateCoordinates();
  last = Point<double>(coordinates.back());
  r = rotateInXYPlane(last);
  move(r);
  rotation = r * rotation;
  if (parameters.verbose == 1) observer->detail("[OK]\n");
}

void StandardForm::rotateSecondPoint() {
  if (parameters.verbose == 1) {
    observer->detail("Rotating protein so that second point lies on XY plane ... ");
  }
  updateCoordinates();
  // Needs at least two residues, a minimum that `readFittedStructure` enforces on what it returns.
  Point<double> second(coordinates[1]);
  Matrix<double> r = projectAndRotateSecond(second);
  move(r);
  rotation = r * rotation;
  if (parameters.verbose == 1) observer->detail("[OK]\n");
}

// The projection serves only to find the matrix; the caller then applies that matrix to the whole
// structure.
Matrix<double> StandardForm::projectAndRotateLast(Point<double>& point) {
  Point<double> projected = projectOnXZPlane(point);
  return rotateLastOntoXYPlane(projected);
}

Point<double> StandardForm::projectOnXZPlane(Point<double>& point) {
  return CanonicalFrame::projectOnXZPlane(point);
}

Point<double> StandardForm::projectOnYZPlane(Point<double>& point) {
  return CanonicalFrame::projectOnYZPlane(point);
}

Matrix<double> StandardForm::rotateLastOntoXYPlane(Point<double>& point) {
  return CanonicalFrame::rotateLastOntoXYPlane(point);
}

Matrix<double> StandardForm::rotateInXYPlane(Point<double>& point) {
  return CanonicalFrame::rotateInXYPlane(point);
}

Matrix<double> StandardForm::projectAndRotateSecond(Point<double>& point) {
  Point<double> projected = projectOnYZPlane(point);
  return rotateSecondOntoXYPlane(projected);
}

Matrix<double> StandardForm::rotateSecondOntoXYPlane(Point<double>& point) {
  return CanonicalFrame::rotateSecondOntoXYPlane(point);
}

// The combined matrix is built while `rotation` is still 3 by 3, and only then is `rotation`
// enlarged to homogeneous form. The rotation steps multiply into the 3 by 3 form, so they must all
// come before this call.
void StandardForm::transformationMatrix() {
  transformation = CanonicalFrame::transformationOf(rotation, translation);
  rotation.changeDimensions(4, 4);
  rotation[3][3] = 1;
  if (parameters.verbose == 1) observer->transformationFound(transformation);
}

double StandardForm::getMaximum(unsigned axis) {
  return CanonicalFrame::maximum(coordinates, axis);
}

double StandardForm::getMinimum(unsigned axis) {
  return CanonicalFrame::minimum(coordinates, axis);
}

// The volume depends on the orientation, so it is measured after `transform`. The null model and
// each later search read it.
void StandardForm::boundingBox() {
  updateCoordinates();
  volume = CanonicalFrame::boundingBoxVolume(coordinates);
  if (parameters.verbose == 1) {
    std::ostringstream text;
    text << "boundary values:\n";
    for (unsigned axis = 0; axis < 3; axis++) {
      text << getMinimum(axis) << " " << getMaximum(axis) << "\n";
    }
    text << "bounding box volume: " << volume << "\n";
    observer->detail(text.str());
  }
  appendToReport("Bounding box volume: " + formatted(volume) + "\n");
}

// ---------------------------------------------------------------------------
// Models

void StandardForm::fitNullModel() {
  // The first residue is not charged, leaving N - 1 priced points: 101 residues at 12 bits each
  // give 1200 bits, and 12 per residue. A single residue would make the next division 0/0.
  double length = Message::encodeUsingNullModel(volume, Message::ACCURACY) * (numberOfResidues - 1);
  double perResidue = length / (numberOfResidues - 1);
  if (parameters.verbose == 1) {
    observer->detail("*** NULL MODEL ***\nNull Model Fit: " + formatted(length) +
                     " bits.\nBits per residue: " + formatted(perResidue) + "\n\n");
  }
  nullBitsPerResidue = perResidue;
  appendToReport("Null Model Fit: " + formatted(length) +
                 " bits.\nBits per residue: " + formatted(perResidue) + "\n\n");
}

// Prices the N - 1 distances between neighbouring residues. `fitModels` does not call it, and it
// only reports: no figure is kept for later steps.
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
    observer->detail("*** SPHERE FIT ***\nSphere Model Fit: " + formatted(length) +
                     " bits.\nBits per residue: " + formatted(perResidue) + "\n\n");
  }
  appendToReport("Sphere Model Fit: " + formatted(length) +
                 " bits.\nBits per residue: " + formatted(perResidue) + "\n\n");
}

Segment StandardForm::getSegment(unsigned start, unsigned end) {
  return search().segment(start, end);
}

// The outcome goes to the report and the observer; the `Segmentation` returned is a default one.
Segmentation StandardForm::fitLinearModel() {
  if (parameters.verbose == 1) observer->detail("*** LINEAR FIT ***\n");
  computeCodeLengthMatrix();
  SegmentationResult result = optimalSegmentation();
  printLinearSegmentation(result);
  return Segmentation();
}

void StandardForm::computeCodeLengthMatrix() { search().fillLinear(codeLengthMatrix, *observer); }

void StandardForm::computeCodeLengthMatrixBezier() {
  search().fillBezier(codeLengthMatrix, *observer);
}

void StandardForm::computeCodeLengthRowBezier(int i) {
  search().fillBezierRow(codeLengthMatrix, i, *observer);
}

void StandardForm::computeCodeLengthsForSegmentation() {
  search().fillForSegmentation(codeLengthMatrix);
}

// Requires a filled matrix. `result.first` is the total in bits and `result.second` the boundary
// residues. The per-residue figure stored here is what `fitBezierCurveModel` later hands to the
// segmentation.
SegmentationResult StandardForm::optimalSegmentation() {
  SegmentationResult result = search().shortestSegmentation(codeLengthMatrix, *observer);
  optimalBitsPerResidue = result.first / (numberOfResidues - 1);
  return result;
}

Segmentation StandardForm::fitBezierCurveModel() {
  std::clock_t start = std::clock();
  observer->matrixStarted();
  // A verbose run shows every entry of the matrix; otherwise only the
  // stretches that can take part in the shortest segmentation are needed.
  if (parameters.verbose == 1)
    computeCodeLengthMatrixBezier();
  else
    computeCodeLengthsForSegmentation();
  observer->matrixFinished();
  observer->segmentationStarted();
  SegmentationResult result = optimalSegmentation();
  observer->segmentationFinished();
  // This is processor time, not elapsed time, at the million ticks a second POSIX defines: 2500000
  // ticks give 2.5. It is taken before the report is written and the stretches refitted, so
  // neither counts.
  double seconds = static_cast<double>(std::clock() - start) / 1000000;

  observer->detail("Writing segmentation results to \"" + outputFile + "\" ...");
  // This ends with the head of the rows and must stay ahead of `reconstruct`, which is handed the
  // same report file.
  printBezierSegmentation(result, seconds);
  observer->detail(" done\n");

  // Only the stretches between the chosen boundaries are fitted again, to supply their fits to
  // `reconstruct`.
  std::vector<OptimalFit> chosenFits = search().refitChosenStretches(result.second);
  Segmentation segmentation =
      structure->reconstruct(parameters.pdbFile, outputFile, codeLengthMatrix, chosenFits,
                             result.second, parameters.controlString, transformation);
  segmentation.setBitsPerResidue(nullBitsPerResidue, optimalBitsPerResidue);
  segmentation.setCoordinates(structure->getCoordinatesPoints());
  segmentation.setTime(seconds, 0);
  return segmentation;
}

// Neighbouring segments share their boundary residue. Boundaries 0, 10, 25 give two segments, [0,
// 10] of length 11 and [10, 25] of length 16, so the lengths add up to 27 for 26 residues. The
// list must not be empty, because `size() - 1` is unsigned and would wrap.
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

// Writes the totals and the head of the rows only, unlike the linear report, which lists its
// segments itself.
void StandardForm::printBezierSegmentation(SegmentationResult& result, double seconds) {
  std::ostringstream text;
  text << "Bezier model fit: " << result.first << " bits.\n";
  text << "Bits per residue: " << result.first / (numberOfResidues - 1) << "\n\n";
  text << "# of segments: " << result.second.size() - 1 << "\n\n";
  text << "CPU time used: " << seconds << " secs.\n\n";
  ReportRows::writeHead(text);
  appendToReport(text.str());
}
