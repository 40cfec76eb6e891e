/*
 * Builds fits, ranks them by message length with unpriced ones last, and prints them.
 */
#include "segmentation/OptimalFit.h"

#include <iostream>
#include <utility>

OptimalFit::OptimalFit() : numberOfControlPoints(0), messageLength(0), segmentLength(0) {}

// The count is declared before the vector, so it is initialised first and reads the parameter's
// size before the move empties it.
OptimalFit::OptimalFit(std::vector<vorn::Point<double>> controlPoints, double messageLength)
    : numberOfControlPoints(static_cast<int>(controlPoints.size())),
      controlPoints(std::move(controlPoints)),
      messageLength(messageLength),
      segmentLength(0) {}

bool OptimalFit::operator<(const OptimalFit& other) const {
  // Lengths alone would mislead: a default fit's 0 bits would beat any positive length.
  if (!isPriced()) return false;
  if (!other.isPriced()) return true;
  return messageLength < other.messageLength;
}

void OptimalFit::printFitInfo() const {
  // An unpriced fit prints degree -1.
  std::cout << "Degree of curve: " << numberOfControlPoints - 1 << std::endl;
  for (int i = 0; i < numberOfControlPoints; i++) {
    std::cout << "\tControl point #" << i << " : " << controlPoints[i] << std::endl;
  }
  std::cout << "total msglen: " << messageLength << std::endl;
}
