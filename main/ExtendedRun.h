#ifndef TRACEFIT_MAIN_EXTENDEDRUN_H
#define TRACEFIT_MAIN_EXTENDEDRUN_H

#include <memory>
#include <string>
#include <vector>

#include "libvorn/ProteinStructure.h"
#include "main/Parameters.h"
#include "results/JsonResult.h"
#include "results/OutputFiles.h"
#include "results/TraceResidue.h"
#include "segmentation/PieceFit.h"

// A run given any option beyond the classic four: the trace is fitted as
// one piece or, with --split, piece by piece (on --threads threads), and
// only the outputs asked for are written, into the folder asked for. Ends
// with one line on standard output stating the result and the files
// written.
class ExtendedRun {
 public:
  explicit ExtendedRun(const Parameters& parameters);

  void run();

 private:
  void readStructure();
  void fit();
  void writeReport();
  void writeRebuiltStructure();
  void writeJson();
  void writeHtml();
  void printResult() const;
  // Opens the file and records it as written once it is complete.
  bool openOutput(std::ofstream& stream, const std::string& path);
  void closeOutput(std::ofstream& stream, const std::string& path);

  Parameters parameters;
  OutputFiles files;
  std::string name;
  std::unique_ptr<vorn::ProteinStructure> structure;
  std::vector<TraceResidue> trace;
  std::vector<PieceFit> fits;
  std::vector<std::string> written;
};

#endif
