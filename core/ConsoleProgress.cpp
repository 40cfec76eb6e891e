#include "core/ConsoleProgress.h"

#include <iostream>

ConsoleProgress::ConsoleProgress(bool showsSteps, bool verbose, FitObserver& diagnostics)
    : showsSteps(showsSteps), verbose(verbose), diagnostics(diagnostics) {}

void ConsoleProgress::detail(const std::string& text) { std::cout << text; }

void ConsoleProgress::matrixStarted() {
  if (!showsSteps) return;
  if (verbose) std::cout << "*** BEZIER CURVE FIT ***\n";
  std::cout << "Computing code length matrix ..." << std::flush;
}

void ConsoleProgress::matrixFinished() {
  if (showsSteps) std::cout << " done\n";
}

void ConsoleProgress::segmentationStarted() {
  if (showsSteps) std::cout << "Computing the optimal segmentation ...";
}

void ConsoleProgress::segmentationFinished() {
  if (showsSteps) std::cout << " done\n";
}

void ConsoleProgress::orientationStep(const char* name, const Coordinates& trace) {
  diagnostics.orientationStep(name, trace);
}

void ConsoleProgress::transformationFound(const vorn::Matrix<double>& transformation) {
  diagnostics.transformationFound(transformation);
}

void ConsoleProgress::transformationChecked(const vorn::Matrix<double>& transformation,
                                            const std::vector<vorn::Point<double>>& original,
                                            const std::vector<vorn::Point<double>>& canonical) {
  diagnostics.transformationChecked(transformation, original, canonical);
}

void ConsoleProgress::codeLengthsFilled(const CodeLengthMatrix& matrix) {
  diagnostics.codeLengthsFilled(matrix);
}
