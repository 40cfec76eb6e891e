#ifndef TRACEFIT_RESULTS_SEGMENTATION_H
#define TRACEFIT_RESULTS_SEGMENTATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "curves/BezierCurve.h"
#include "libvorn/Point.h"

// What a fitting run hands back to the driver: the chosen curves with their
// lengths, the trace, and the headline figures of the run.
class Segmentation {
 public:
  Segmentation();
  Segmentation(int numberOfCoordinates, const std::vector<BezierCurve<double>>& curves);

  void setBitsPerResidue(double nullBPR, double bezierBPR);
  double getNullBPR() const;
  double getBezierBPR() const;

  void setTime(double cpuTime, double wallTime);
  double getCPUTime() const;
  double getWallTime() const;

  void setCoordinates(const std::vector<vorn::Point<double>>& points);
  std::vector<vorn::Point<double>> getCoordinates() const;
  std::vector<BezierCurve<double>> getBezierCurves() const;
  std::vector<double> getBezierCurvesLengths() const;
  int getNumberOfCoordinates() const;

  // Appends one line of segment-degree counts to
  // experiments/segmentations/stats-part4-<suffix>.
  void printNumberOfSegments(const std::string& name, const std::string& suffix) const;

 private:
  std::int32_t numberOfCoordinates = 0;
  std::vector<vorn::Point<double>> coordinates;
  std::vector<BezierCurve<double>> bezierCurves;
  std::vector<double> bezierCurvesLengths;
  double nullBPR = 0;
  double bezierBPR = 0;
  double cpuTime = 0;
  double wallTime = 0;
};

#endif
