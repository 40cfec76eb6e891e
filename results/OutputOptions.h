#ifndef TRACEFIT_RESULTS_OUTPUTOPTIONS_H
#define TRACEFIT_RESULTS_OUTPUTOPTIONS_H

#include <memory>
#include <set>
#include <string>

#include "results/InputFiles.h"

// What a run writes, and where.
struct OutputOptions {
  // The folder of the output files; "output" (never created) when empty.
  std::string outputDirectory;
  // The output files to write, by their names in the table of outputs
  // (results/OutputTable.h).
  std::set<std::string> outputs = {"report", "structure", "pymol"};
  // The name the outputs of the structure take instead of its file's stem
  // (a run of several gives each structure a name of its own).
  std::string outputName;
  // False for the classic run, which writes its three files, console lines
  // and viewer colours exactly as the tool always has; true when any option
  // beyond the classic four was given.
  bool extendedRun = false;
  // The input files of the whole run, which no output may replace (a run of
  // several structures reads some of them after others are written); the
  // structure file of a run of one is always among them.
  std::shared_ptr<const InputFiles> inputFiles;

  bool wants(const std::string& output) const { return outputs.count(output) != 0; }
};

#endif
