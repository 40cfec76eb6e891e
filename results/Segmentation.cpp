/*
 * Keeps the outcome of one run, its curves, coordinates, bits per residue and times, and can add a
 * summary row to a statistics file. The curves and their lengths are set together at construction;
 * the other figures come in later through the setters, and the getters hand out the stored values
 * without computing anything.
 */
#include "results/Segmentation.h"

#include <array>
#include <fstream>
#include <iomanip>

#include "results/FileOutput.h"

Segmentation::Segmentation() {}

Segmentation::Segmentation(int numberOfCoordinates, const std::vector<BezierCurve<double>>& curves)
    : numberOfCoordinates(numberOfCoordinates), bezierCurves(curves) {
  // Lengths are pushed in curve order, so entry i of both vectors describes the same curve.
  for (auto& curve : bezierCurves) bezierCurvesLengths.push_back(curve.length());
}

void Segmentation::setBitsPerResidue(double nullBPR, double bezierBPR) {
  this->nullBPR = nullBPR;
  this->bezierBPR = bezierBPR;
}

double Segmentation::getNullBPR() const { return nullBPR; }

double Segmentation::getBezierBPR() const { return bezierBPR; }

void Segmentation::setTime(double cpuTime, double wallTime) {
  this->cpuTime = cpuTime;
  this->wallTime = wallTime;
}

double Segmentation::getCPUTime() const { return cpuTime; }

double Segmentation::getWallTime() const { return wallTime; }

void Segmentation::setCoordinates(const std::vector<vorn::Point<double>>& points) {
  coordinates = points;
}

std::vector<vorn::Point<double>> Segmentation::getCoordinates() const { return coordinates; }

std::vector<BezierCurve<double>> Segmentation::getBezierCurves() const { return bezierCurves; }

std::vector<double> Segmentation::getBezierCurvesLengths() const { return bezierCurvesLengths; }

int Segmentation::getNumberOfCoordinates() const { return numberOfCoordinates; }

void Segmentation::printNumberOfSegments(const std::string& name, const std::string& suffix) const {
  // Counts of curves of degree 1, 2 and 3; the run only builds those degrees.
  std::array<int, 3> counts = {0, 0, 0};
  // Degree d is counted at d - 1, so a degree outside 1 .. 3 would index past the array.
  for (const auto& curve : bezierCurves) counts[curve.getDegree() - 1]++;
  // The sum of the degrees: four lines, two quadratics and one cubic give 4 + 4 + 3 = 11.
  int total = counts[0] + 2 * counts[1] + 3 * counts[2];

  std::ofstream file;
  std::string path = "./experiments/segmentations/stats-part4-" + suffix;
  // Append mode lets the rows of successive runs gather in one file.
  if (!openOutputFile(file, path, std::ios::out | std::ios::app)) return;
  file << name << std::setw(10) << numberOfCoordinates << std::setw(10) << counts[0]
       << std::setw(10) << counts[1] << std::setw(10) << counts[2] << std::setw(10) << total
       << std::endl;
}
