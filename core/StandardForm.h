#ifndef TRACEFIT_CORE_STANDARDFORM_H
#define TRACEFIT_CORE_STANDARDFORM_H

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ConsoleProgress.h"
#include "libvorn/Matrix.h"
#include "libvorn/Point.h"
#include "results/Parameters.h"
#include "results/Segmentation.h"
#include "segmentation/CodeLengthMatrix.h"
#include "segmentation/CodeLengthSearch.h"
#include "segmentation/FitObserver.h"
#include "segmentation/OptimalFit.h"
#include "segmentation/Segment.h"
#include "support/Coordinates.h"

class Structure;

// One segmentation run of one C-alpha trace held by a coordinate set, step
// by step: moves the trace into its canonical orientation, prices it under
// the null model, fills the code-length matrix, picks the shortest
// segmentation and reports it, appending to the report file at every step.
//
// A face over the fitting units (CanonicalFrame, CodeLengthSearch,
// CodeLengthMatrix) that the run of a file uses directly; it keeps each step
// callable on its own. What it shows on the console and the diagnostic
// files of a verbose run go through an observer: by default the console and
// the files of the classic run.
class StandardForm {
 public:
  // Creates the report file and writes its head.
  StandardForm(Parameters& parameters, Structure* structure);
  StandardForm(Parameters& parameters, Structure* structure, FitObserver& observer);

  Segmentation fitModels();

  // Canonical orientation.
  void transform();
  void translateToOrigin();
  void rotateLastPoint();
  void rotateSecondPoint();
  vorn::Matrix<double> projectAndRotateLast(vorn::Point<double>& point);
  vorn::Point<double> projectOnXZPlane(vorn::Point<double>& point);
  vorn::Matrix<double> rotateLastOntoXYPlane(vorn::Point<double>& point);
  vorn::Matrix<double> rotateInXYPlane(vorn::Point<double>& point);
  vorn::Matrix<double> projectAndRotateSecond(vorn::Point<double>& point);
  vorn::Point<double> projectOnYZPlane(vorn::Point<double>& point);
  vorn::Matrix<double> rotateSecondOntoXYPlane(vorn::Point<double>& point);
  void transformationMatrix();
  void updateCoordinates();
  double getMaximum(unsigned axis);
  double getMinimum(unsigned axis);
  void boundingBox();

  int getNumberOfResidues() const { return numberOfResidues; }
  std::array<double, 3> getCoordinates(int index) const { return coordinates[index]; }
  double getVolume() const { return volume; }
  const vorn::Matrix<double>& getTransformation() const { return transformation; }
  const CodeLengthMatrix& getCodeLengthMatrix() const { return codeLengthMatrix; }

  // Models and segmentation.
  std::string createOutputFile(bool nonlinear);
  void fitNullModel();
  Segmentation fitLinearModel();
  Segmentation fitBezierCurveModel();
  void fitSphereModel();
  Segment getSegment(unsigned start, unsigned end);
  void computeCodeLengthMatrix();
  void computeCodeLengthMatrixBezier();
  // The stretches i .. j of at most 30 points that start at residue i.
  void computeCodeLengthRowBezier(int i);
  // Fills the Bezier matrix only as far as the shortest segmentation needs
  // it (CodeLengthSearch::fillForSegmentation).
  void computeCodeLengthsForSegmentation();
  SegmentationResult optimalSegmentation();
  void printLinearSegmentation(SegmentationResult& result);
  void printBezierSegmentation(SegmentationResult& result, double seconds);

 private:
  StandardForm(Parameters& parameters, Structure* structure, FitObserver* observer);
  void writeReportHeader();
  void appendToReport(const std::string& text);
  void move(const vorn::Matrix<double>& m);
  CodeLengthSearch search() const;

  Parameters parameters;
  Structure* structure;
  vorn::Matrix<double> translation;
  vorn::Matrix<double> rotation;
  vorn::Matrix<double> transformation;
  std::string outputFile;
  Coordinates originalCoordinates;
  Coordinates coordinates;
  int numberOfResidues = 0;
  CodeLengthMatrix codeLengthMatrix;
  // The figures of the run, each set by its step before anything reads it.
  double volume = 0, nullBitsPerResidue = 0, optimalBitsPerResidue = 0;
  // The console and files of the classic run, when no observer is given.
  std::unique_ptr<ConsoleProgress> ownConsole;
  FitObserver* observer;
};

#endif
