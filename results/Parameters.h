#ifndef TRACEFIT_RESULTS_PARAMETERS_H
#define TRACEFIT_RESULTS_PARAMETERS_H

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "libvorn/ResidueRule.h"
#include "segmentation/FitOptions.h"

// The run parameters, filled once from the command line and copied by value
// into every stage that reads them: the fitting options, and which file,
// model and chains to read and which outputs to write where.
struct Parameters : FitOptions {
  std::string pdbFile;

  // The options beyond the classic four. A run that gives none of them
  // writes exactly what the classic run writes.

  // The serial number of the model to fit; the default model when empty.
  std::optional<long> model;
  // The chains of that model to fit, in the order given; all when empty.
  std::vector<std::string> chains;
  // The folder of the output files; "output" (never created) when empty.
  std::string outputDirectory;
  // The output files to write, by name: "report", "structure", "pymol",
  // "json", "html".
  std::set<std::string> outputs = {"report", "structure", "pymol"};
  // The residues the readers take: the standard rule unless --residues
  // polymer.
  vorn::ResidueRule residueRule = vorn::ResidueRule::STANDARD;
  // Residues whose confidence (pLDDT) is below this are left out of the
  // trace, which is cut there; a run with it fits piece by piece (split).
  std::optional<double> minPlddt;
  // True when any option beyond the classic four was given.
  bool extendedRun = false;

  // The structure files of a run of several, as given after the options, and
  // the file listing more of them one a line ("-" for standard input); both
  // empty for a run of the one --pdbfile.
  std::vector<std::string> inputs;
  std::string inputList;
  // The name the outputs of the structure take instead of its file's stem
  // (a run of several gives each structure a name of its own).
  std::string outputName;

  bool wants(const std::string& output) const { return outputs.count(output) != 0; }
  // Whether the run chose its model or chains, which its results then state.
  bool choosesModelOrChains() const { return model || !chains.empty(); }
  // A run of several structures, each a row of one table.
  bool fitsMany() const { return !inputs.empty() || !inputList.empty(); }
};

#endif
