#include "results/Structure.h"

#include <boost/lexical_cast.hpp>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "libvorn/Geometry.h"

Structure::Structure() {}

Structure::Structure(const std::vector<vorn::Point<double>>& points)
    : originalCoordinates(points), coordinates(points) {}

Structure::~Structure() {}

Coordinates Structure::getCoordinates() const {
  Coordinates result;
  result.reserve(coordinates.size());
  for (const auto& p : coordinates) result.push_back({p.x(), p.y(), p.z()});
  return result;
}

std::vector<vorn::Point<double>> Structure::getCoordinatesPoints() const {
  return originalCoordinates;
}

void Structure::transform(const vorn::Matrix<double>& m) {
  for (auto& p : coordinates) {
    vorn::Point<double> q = vorn::geometry::transform(p, m);
    p.x(q.x());
    p.y(q.y());
    p.z(q.z());
  }
}

void Structure::printTransformation(const std::vector<vorn::Point<double>>& points,
                                    const vorn::Matrix<double>& m, const char* path) const {
  Coordinates moved;
  moved.reserve(points.size());
  for (const auto& p : points) {
    vorn::Point<double> q = vorn::geometry::transform(p, m);
    moved.push_back({q.x(), q.y(), q.z()});
  }
  writeToFile(moved, path);
}

static void appendInverseMatrix(const vorn::Matrix<double>& inverse) {
  std::ofstream file;
  if (!openOutputFile(file, "transformation_matrices", std::ios::out | std::ios::app)) return;
  file << "\nInverse transformation matrix:" << std::endl;
  for (size_t row = 0; row < inverse.rows(); row++) {
    for (size_t column = 0; column < inverse.columns(); column++) {
      file << inverse[row][column] << " ";
    }
    file << std::endl;
  }
}

void Structure::validateTransformation(const vorn::Matrix<double>& m) const {
  printTransformation(originalCoordinates, m, "original_data_transform");
  vorn::Matrix<double> inverse = m.inverse();
  appendInverseMatrix(inverse);
  printTransformation(coordinates, inverse, "inverse_transform");
}

std::vector<IntegerColor> Structure::generateSegmentColors(int n) const {
  // Seeded at every call from the clock in whole seconds: runs started in
  // the same second share their colours.
  srandom(static_cast<unsigned int>(time(0)));
  std::vector<IntegerColor> colors;
  for (int i = 0; i < n; i++) {
    IntegerColor color;
    for (int& component : color) {
      component = static_cast<int>(rand() * 255.0 / 2147483647);
    }
    colors.push_back(color);
  }
  return colors;
}

Segmentation Structure::reconstruct(const std::string&, const std::string&, const CodeLengthMatrix&,
                                    const std::vector<OptimalFit>&, const std::vector<int>&,
                                    const std::string&, const vorn::Matrix<double>&) {
  return Segmentation();
}

std::pair<int, int> Structure::getEndPoints(const std::vector<std::string>& fields) {
  return {boost::lexical_cast<int>(fields[0]) - 1, boost::lexical_cast<int>(fields[1]) - 1};
}
