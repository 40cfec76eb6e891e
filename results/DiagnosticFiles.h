#ifndef TRACEFIT_RESULTS_DIAGNOSTICFILES_H
#define TRACEFIT_RESULTS_DIAGNOSTICFILES_H

#include <string>
#include <vector>

#include "libvorn/Matrix.h"
#include "libvorn/Point.h"
#include "segmentation/FitObserver.h"
#include "support/Coordinates.h"

// The diagnostic files of a verbose fit: the trace after every step of the
// orientation and the transformation under "experiments/", the checks of
// the transformation beside them, and the whole code-length matrix. Folders
// are never created here: a file that cannot be written is skipped, once
// with a warning.
class DiagnosticFiles : public FitObserver {
 public:
  // The code-length matrix goes to the given path. The other files go into
  // the folder when one is given, each written afresh; without one they go
  // into the working directory, where "transformation_matrices" gathers the
  // inverse matrices of run after run.
  explicit DiagnosticFiles(std::string matrixPath, std::string folder = "");

  void orientationStep(const char* name, const Coordinates& trace) override;
  void transformationFound(const vorn::Matrix<double>& transformation) override;
  void transformationChecked(const vorn::Matrix<double>& transformation,
                             const std::vector<vorn::Point<double>>& original,
                             const std::vector<vorn::Point<double>>& canonical) override;
  void codeLengthsFilled(const CodeLengthMatrix& matrix) override;

  // Writes the points moved by m, one "x y z " line each.
  static void writeMoved(const std::vector<vorn::Point<double>>& points,
                         const vorn::Matrix<double>& m, const char* path);
  // The trace as read moved forwards ("original_data_transform"), the
  // inverse appended to "transformation_matrices", and the canonical trace
  // moved back ("inverse_transform").
  static void writeTransformationCheck(const vorn::Matrix<double>& m,
                                       const std::vector<vorn::Point<double>>& original,
                                       const std::vector<vorn::Point<double>>& canonical,
                                       const std::string& folder = "");

 private:
  // The path of a diagnostic file of the given name.
  std::string at(const std::string& name) const;

  std::string matrixPath;
  std::string folder;
};

#endif
