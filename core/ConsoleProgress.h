#ifndef TRACEFIT_CORE_CONSOLEPROGRESS_H
#define TRACEFIT_CORE_CONSOLEPROGRESS_H

#include <string>
#include <vector>

#include "segmentation/FitObserver.h"

// A fit shown on standard output: the detail lines of a verbose fit as they
// come and, when asked, the progress lines of its two timed steps; the
// diagnostics go on to the observer that writes them.
class ConsoleProgress : public FitObserver {
 public:
  // showsSteps: the console shows "Computing code length matrix ... done"
  // and "Computing the optimal segmentation ... done" as the steps run
  // (the run of one piece); verbose: the head line of the Bezier fit too.
  ConsoleProgress(bool showsSteps, bool verbose, FitObserver& diagnostics);

  void detail(const std::string& text) override;
  void matrixStarted() override;
  void matrixFinished() override;
  void segmentationStarted() override;
  void segmentationFinished() override;

  void orientationStep(const char* name, const Coordinates& trace) override;
  void transformationFound(const vorn::Matrix<double>& transformation) override;
  void transformationChecked(const vorn::Matrix<double>& transformation,
                             const std::vector<vorn::Point<double>>& original,
                             const std::vector<vorn::Point<double>>& canonical) override;
  void codeLengthsFilled(const CodeLengthMatrix& matrix) override;

 private:
  bool showsSteps;
  bool verbose;
  FitObserver& diagnostics;
};

#endif
