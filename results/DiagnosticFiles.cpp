#include "results/DiagnosticFiles.h"

#include <utility>

#include "libvorn/Geometry.h"
#include "results/FileOutput.h"

DiagnosticFiles::DiagnosticFiles(std::string matrixPath) : matrixPath(std::move(matrixPath)) {}

void DiagnosticFiles::orientationStep(const char* name, const Coordinates& trace) {
  writeToFile(trace, name);
}

void DiagnosticFiles::transformationFound(const vorn::Matrix<double>& transformation) {
  std::ofstream file;
  if (!openOutputFile(file, "experiments/transformation_matrices")) return;
  file << "Transformation matrix:\n";
  for (int row = 0; row < 4; row++) {
    for (int column = 0; column < 4; column++) file << transformation[row][column] << " ";
    file << "\n";
  }
}

void DiagnosticFiles::transformationChecked(const vorn::Matrix<double>& transformation,
                                            const std::vector<vorn::Point<double>>& original,
                                            const std::vector<vorn::Point<double>>& canonical) {
  writeTransformationCheck(transformation, original, canonical);
}

void DiagnosticFiles::codeLengthsFilled(const CodeLengthMatrix& matrix) {
  std::ofstream file;
  if (!openOutputFile(file, matrixPath)) return;
  file << "# of residues: " << matrix.getNumberOfResidues() << "\n";
  matrix.writeTable(file);
}

void DiagnosticFiles::writeMoved(const std::vector<vorn::Point<double>>& points,
                                 const vorn::Matrix<double>& m, const char* path) {
  Coordinates moved;
  moved.reserve(points.size());
  for (const auto& p : points) {
    vorn::Point<double> q = vorn::geometry::transform(p, m);
    moved.push_back({q.x(), q.y(), q.z()});
  }
  writeToFile(moved, path);
}

namespace {

void appendInverseMatrix(const vorn::Matrix<double>& inverse) {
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

}  // namespace

void DiagnosticFiles::writeTransformationCheck(const vorn::Matrix<double>& m,
                                               const std::vector<vorn::Point<double>>& original,
                                               const std::vector<vorn::Point<double>>& canonical) {
  writeMoved(original, m, "original_data_transform");
  vorn::Matrix<double> inverse = m.inverse();
  appendInverseMatrix(inverse);
  writeMoved(canonical, inverse, "inverse_transform");
}
