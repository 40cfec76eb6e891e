#ifndef TRACEFIT_RESULTS_OUTPUTTABLE_H
#define TRACEFIT_RESULTS_OUTPUTTABLE_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "results/FittedStructure.h"
#include "results/OutputOptions.h"
#include "results/SummaryTable.h"

// One output of a run: a row of the table below. The option's help and
// check, the run's dispatch, the Python module and the workflow's schema
// all take the outputs from here.
struct OutputKind {
  // The name --outputs and the workflow's config give it.
  std::string name;
  // What it is, for the option's help.
  std::string help;
  // The file's name in the output folder.
  std::function<std::string(const FittedStructure&)> fileName;
  // What that name may add to the structure's name, whatever the fit: a
  // file of one of these names beside a structure that could not be fitted
  // is an earlier run's.
  std::vector<std::string> suffixes;
  // The words of the progress line before the path ("Writing JSON results
  // to"); no line when empty.
  std::string announce;
  // Writes the whole file to the stream.
  std::function<void(std::ostream&, const FittedStructure&)> write;

  // Another output that is written whenever this one is (the viewer script
  // loads the rebuilt structure); empty for none.
  std::string needs;
  // What the output is called in the warning that it was not written, and
  // why it cannot be written for this structure (text of the input a viewer
  // would misread); no reason, no warning.
  std::string warnedAs;
  std::function<std::string(const FittedStructure&)> problem;
  // A warning line to print before the file is written, or empty.
  std::function<std::string(const FittedStructure&, const std::string& path)> notice;
  // Why this build cannot write the output at all, or empty.
  std::function<std::string()> unavailable;
};

// The outputs of one structure, in the order a run writes them: report,
// structure, pymol, json, html.
const std::vector<OutputKind>& structureOutputs();
// The output of that name, or nullptr.
const OutputKind* findOutput(const std::string& name);
// "report, structure, pymol, json, html".
std::string outputNames();
// Whether a run of these options writes the output: asked for, or needed by
// one asked for.
bool writesOutput(const OutputKind& output, const OutputOptions& options);
// Every name a file of the outputs the options ask for may take for a
// structure of this name, whatever the fit.
std::vector<std::string> possibleFileNames(const std::string& name, const OutputOptions& options);

// One table of a run of several structures, written into its output folder
// once every input has ended.
struct SetTableKind {
  std::string name;
  std::string fileName;
  std::function<void(std::ostream&, const std::vector<SummaryRow>&)> write;
};

// The tables of a run of several structures, in the order they are
// written: the segments first, so that a summary that looks whole always
// has its segments beside it; the summary, which the run's last line
// names, last.
const std::vector<SetTableKind>& setTables();

#endif
