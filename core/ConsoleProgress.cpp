#include "core/ConsoleProgress.h"

#include <iostream>
#include <utility>

ConsoleProgress::ConsoleProgress(bool showsSteps, bool verbose, std::string matrixPath,
                                 std::string folder)
    : DiagnosticFiles(std::move(matrixPath), std::move(folder)),
      showsSteps(showsSteps),
      verbose(verbose) {}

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
