/*
 * Prints a fit's progress as the calls arrive. Each started call leaves its line open for the
 * matching finished call to end, so the two must come in pairs; detail text goes out as given,
 * whatever the two flags say.
 */
#include "core/ConsoleProgress.h"

#include <iostream>
#include <utility>

ConsoleProgress::ConsoleProgress(bool showsSteps, bool verbose, std::string matrixPath,
                                 std::string folder, std::ostream& console)
    : DiagnosticFiles(std::move(matrixPath), std::move(folder)),
      showsSteps(showsSteps),
      verbose(verbose),
      console(console) {}

void ConsoleProgress::detail(const std::string& text) { console << text; }

void ConsoleProgress::matrixStarted() {
  if (!showsSteps) return;
  if (verbose) console << "*** BEZIER CURVE FIT ***\n";
  // Flushed because the unfinished line could otherwise sit in the buffer until the matrix is
  // done.
  console << "Computing code length matrix ..." << std::flush;
}

void ConsoleProgress::matrixFinished() {
  if (showsSteps) console << " done\n";
}

void ConsoleProgress::segmentationStarted() {
  if (showsSteps) console << "Computing the optimal segmentation ...";
}

void ConsoleProgress::segmentationFinished() {
  if (showsSteps) console << " done\n";
}
