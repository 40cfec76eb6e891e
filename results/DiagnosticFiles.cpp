/*
 * Writes the diagnostic figures a fit hands over as plain text files. Each callback opens its own
 * stream and lets it close on return, so the callbacks share only the two paths fixed at
 * construction. The matrix path is used exactly as given, while the other names are resolved
 * against the folder. A file that cannot be opened ends only its own writing, and the fit goes on.
 */
#include "results/DiagnosticFiles.h"

#include <utility>

#include "libvorn/Geometry.h"
#include "results/FileOutput.h"

namespace {

// An empty folder must not gain a slash: "" with "inverse_transform" stays a relative name, where
// "/inverse_transform" would point at the root directory.
std::string inFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

DiagnosticFiles::DiagnosticFiles(std::string matrixPath, std::string folder)
    : matrixPath(std::move(matrixPath)), folder(std::move(folder)) {}

std::string DiagnosticFiles::at(const std::string& name) const { return inFolder(folder, name); }

void DiagnosticFiles::orientationStep(const char* name, const Coordinates& trace) {
  writeToFile(trace, at(name).c_str());
}

void DiagnosticFiles::transformationFound(const vorn::Matrix<double>& transformation) {
  std::ofstream file;
  // Opened with the default truncating mode, so a later transformation replaces an earlier one.
  if (!openOutputFile(file, at("experiments/transformation_matrices"))) return;
  file << "Transformation matrix:\n";
  for (int row = 0; row < 4; row++) {
    for (int column = 0; column < 4; column++) file << transformation[row][column] << " ";
    file << "\n";
  }
}

void DiagnosticFiles::transformationChecked(const vorn::Matrix<double>& transformation,
                                            const std::vector<vorn::Point<double>>& original,
                                            const std::vector<vorn::Point<double>>& canonical) {
  writeTransformationCheck(transformation, original, canonical, folder);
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

// In the working directory the inverse matrices of run after run gather in
// one file; in a run's own folder the file holds that run's alone.
void writeInverseMatrix(const vorn::Matrix<double>& inverse, const std::string& folder) {
  std::ofstream file;
  // Both modes create a missing file; they differ only in whether earlier content survives.
  const auto mode = std::ios::out | (folder.empty() ? std::ios::app : std::ios::trunc);
  if (!openOutputFile(file, inFolder(folder, "transformation_matrices"), mode)) return;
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
                                               const std::vector<vorn::Point<double>>& canonical,
                                               const std::string& folder) {
  // The two moves check each other: the forward one should land on the canonical trace, the
  // backward one on the trace as read, apart from rounding.
  writeMoved(original, m, inFolder(folder, "original_data_transform").c_str());
  vorn::Matrix<double> inverse = m.inverse();
  writeInverseMatrix(inverse, folder);
  writeMoved(canonical, inverse, inFolder(folder, "inverse_transform").c_str());
}
