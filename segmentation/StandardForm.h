#ifndef TRACEFIT_SEGMENTATION_STANDARDFORM_H
#define TRACEFIT_SEGMENTATION_STANDARDFORM_H

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "libvorn/Matrix.h"
#include "libvorn/Point.h"
#include "main/Parameters.h"
#include "main/Support.h"
#include "results/Segmentation.h"
#include "segmentation/CodeLengthMatrix.h"
#include "segmentation/OptimalFit.h"
#include "segmentation/PieceFit.h"
#include "segmentation/Segment.h"
#include "segmentation/TracePiece.h"

class Structure;

// One segmentation run of one C-alpha trace: moves the trace into its
// canonical orientation, prices it under the null model, fills the
// code-length matrix, picks the shortest segmentation and reports it.
class StandardForm {
 public:
  // The longest stretch that the Bezier run fits.
  static constexpr int MAXIMUM_STRETCH = 30;

  // Whether the run writes its report as it goes (the classic run) or
  // leaves all writing to its caller (fitPiece).
  enum class Reporting { ToFile, None };

  StandardForm(Parameters& parameters, Structure* structure,
               Reporting reporting = Reporting::ToFile);

  Segmentation fitModels();

  // Fits the structure's whole trace, which is the given piece of a larger
  // trace, by the Bezier models, exactly as fitModels does, and hands back
  // the figures and curves instead of writing them. Reads and changes only
  // this object and its structure, so pieces can be fitted in parallel.
  PieceFit fitPiece(const TracePiece& piece);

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
  // it, which it then finds exactly as from the whole matrix: stretches are
  // taken by their last residue, and a fit is abandoned once the total of
  // a segmentation through it is known to exceed one already found. The
  // entries of such stretches may stay unfitted or hold more than their own
  // length; those of every stretch that can be chosen are exact.
  void computeCodeLengthsForSegmentation();
  SegmentationResult optimalSegmentation();
  void printLinearSegmentation(SegmentationResult& result);
  void printBezierSegmentation(SegmentationResult& result, double seconds);

 private:
  void writeReportHeader();
  void appendToReport(const std::string& text);
  void dumpCoordinates(const char* path);
  vorn::Matrix<double> rotationToAxis(const vorn::Point<double>& point,
                                      const vorn::Point<double>& axisPoint,
                                      const vorn::Vector<double>& rotationAxis, bool positive);
  // The best of the requested Bezier fits of a stretch, each of which may be
  // abandoned at `abandonAt` bits (see Segment::fitBezierCurve); false when
  // no candidate was priced or every one was abandoned.
  bool bestBezierFit(Segment& segment, OptimalFit& best,
                     double abandonAt = std::numeric_limits<double>::infinity());
  std::vector<OptimalFit> refitChosenStretches(const std::vector<int>& boundaries);
  double sideLength(unsigned axis);
  std::vector<std::vector<vorn::Point<double>>> controlPolygonsInFileFrame(
      const std::vector<OptimalFit>& fits, const std::vector<int>& boundaries) const;

  Parameters parameters;
  Structure* structure;
  vorn::Matrix<double> translation;
  vorn::Matrix<double> rotation;
  vorn::Matrix<double> transformation;
  std::string outputFile;
  Coordinates originalCoordinates;
  Coordinates coordinates;
  int numberOfResidues = 0;
  double volume = 0;
  Reporting reporting;
  double nullBits = 0;
  double nullBitsPerResidue = 0;
  double optimalBitsPerResidue = 0;
  CodeLengthMatrix codeLengthMatrix;
};

#endif
