#ifndef TRACEFIT_CORE_FILERUN_H
#define TRACEFIT_CORE_FILERUN_H

#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/ProteinStructure.h"
#include "results/InputFacts.h"
#include "results/OutputFiles.h"
#include "results/Parameters.h"
#include "results/Segmentation.h"
#include "results/TraceResidue.h"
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
  void runClassic();
  void runExtended();
  void readStructure();
  void noteLeftOutResidues() const;
  void fit();
  std::string reportPath() const;
  void startClassicReport();
  void finishClassicReport();
  template <class Write>
  void writeOutput(const std::string& path, const char* what, Write write);
  void writeReport();
  void writeRebuiltStructure();
  void writeJson();
  void writeHtml();
  void printResult() const;
  Segmentation segmentation() const;
  // Opens the file and records it as written once it is complete.
  bool openOutput(std::ofstream& stream, const std::string& path);
  void closeOutput(std::ofstream& stream, const std::string& path);
  void noteIfRefused(const std::string& path);
  void refuseLostOutputs() const;

  Parameters parameters;
  std::ostream& console;
  std::ostream& notes;
  std::istream* text;
  bool classic;
  InputFacts input;
  OutputFiles files;
  std::string name;
  std::unique_ptr<vorn::ProteinStructure> structure;
  std::vector<TraceResidue> trace;
  std::vector<PieceFit> fits;
  std::vector<std::string> written;
  // Files asked for that could not be opened: each said so as it failed.
  std::vector<std::string> unwritten;
};

#endif
