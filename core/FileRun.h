#ifndef TRACEFIT_CORE_FILERUN_H
#define TRACEFIT_CORE_FILERUN_H

#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/ProteinStructure.h"
#include "results/FittedStructure.h"
#include "results/FolderLock.h"
#include "results/InputFacts.h"
#include "results/OutputFile.h"
#include "results/OutputFolder.h"
#include "results/OutputTable.h"
#include "results/Parameters.h"
#include "results/Segmentation.h"
#include "results/TraceResidue.h"
#include "segmentation/FitTotals.h"
#include "segmentation/PieceFit.h"

// The run of one structure file, the same road for every run: read the
// file, take its trace, cut it into pieces, fit them, and hand the one
// result to the writers.
//
// The classic run (none of the newer options) fits its trace as one piece,
// shows each step on standard output and writes the report, the rebuilt
// structure and the viewer script into ./output/ exactly as the tool always
// has. A run given any option beyond the classic four fits one piece or,
// with --split, piece by piece (on --threads threads), writes only the
// outputs asked for, into the folder asked for, and ends with one line
// stating the result and the files written.
class FileRun {
 public:
  // Progress and result lines go to the console, notes on what the input
  // lacks to the notes stream. With text, the structure is read from that
  // stream (plain or gzip-compressed) instead of the file, under the file's
  // name.
  explicit FileRun(const Parameters& parameters, std::ostream& console = std::cout,
                   std::ostream& notes = std::cerr, std::istream* text = nullptr);

  // The run's curves and figures.
  Segmentation run();

  // After the run: what the reader found, the trace and its fitted pieces.
  const InputFacts& inputFacts() const { return input; }
  size_t residues() const { return trace.size(); }
  const std::vector<TraceResidue>& traceResidues() const { return trace; }
  const std::vector<PieceFit>& pieceFits() const { return fits; }

 private:
  std::shared_ptr<const InputFiles> runInputs() const;
  void runClassic();
  void runExtended();
  void refuseUnavailableOutputs() const;
  void readStructure();
  void noteLeftOutResidues() const;
  void fit();
  FittedStructure fittedStructure();
  void writeOutput(const OutputKind& output, const FittedStructure& fitted);
  void startClassicReport();
  void finishClassicReport();
  void printResult() const;
  void noteNullModelNotBeaten(const FitTotals& totals) const;
  Segmentation segmentation() const;

  Parameters parameters;
  std::ostream& console;
  std::ostream& notes;
  std::istream* text;
  bool classic;
  InputFacts input;
  OutputFolder files;
  std::string name;
  std::unique_ptr<vorn::ProteinStructure> structure;
  std::vector<TraceResidue> trace;
  std::vector<PieceFit> fits;
  // The output folder's lock, shared with other runs of one structure.
  std::unique_ptr<FolderLock> folderLock;
  // The classic run's report, open from before the fit to its end.
  std::unique_ptr<OutputFile> classicReport;
  bool classicReportOpen = false;
};

#endif
