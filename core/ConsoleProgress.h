#ifndef TRACEFIT_CORE_CONSOLEPROGRESS_H
#define TRACEFIT_CORE_CONSOLEPROGRESS_H

#include <iostream>
#include <ostream>
#include <string>

#include "results/DiagnosticFiles.h"

// A fit shown on standard output: the detail lines of a verbose fit as they
// come and, when asked, the progress lines of its two timed steps; its
// diagnostic files are written as DiagnosticFiles writes them.
class ConsoleProgress : public DiagnosticFiles {
 public:
  // showsSteps: the console shows "Computing code length matrix ... done"
  // and "Computing the optimal segmentation ... done" as the steps run
  // (the classic run); verbose: the head line of the Bezier fit too. The
  // code-length matrix of a verbose fit goes to matrixPath, its other
  // diagnostic files into the folder (the working directory when empty).
  // The lines go to the console stream, standard output unless given.
  ConsoleProgress(bool showsSteps, bool verbose, std::string matrixPath, std::string folder = "",
                  std::ostream& console = std::cout);

  void detail(const std::string& text) override;
  void matrixStarted() override;
  void matrixFinished() override;
  void segmentationStarted() override;
  void segmentationFinished() override;

 private:
  bool showsSteps;
  bool verbose;
  std::ostream& console;
};

#endif
