#ifndef TRACEFIT_MAIN_PARAMETERS_H
#define TRACEFIT_MAIN_PARAMETERS_H

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "libvorn/ResidueRule.h"

// The run parameters, filled once from the command line and copied by value
// into every stage that reads them.
struct Parameters {
  std::string pdbFile;
  // Counts of intermediate control points to try for every stretch:
  // 0 .. maxDegree - 1.
  std::vector<int> controlPoints;
  // The digits of controlPoints, e.g. "012".
  std::string controlString;
  int maxDegree = 1;
  // 1 switches on the detail lines and diagnostic files.
  int verbose = 0;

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
  // Fit every gap-free piece of the trace on its own.
  bool split = false;
  // Pieces fitted at once.
  int threads = 1;
  // The residues the readers take: the standard rule unless --residues
  // polymer.
  vorn::ResidueRule residueRule = vorn::ResidueRule::STANDARD;
  // True when any option beyond the classic four was given.
  bool extendedRun = false;

  // What the driver found in the file, filled once it is read: its format
  // ("pdb" or "mmcif"), the serial number of the model fitted and the chains
  // of that model the trace runs through, in file order.
  std::string inputFormat = "pdb";
  std::string fittedModel;
  std::vector<std::string> fittedChains;
  // The residues of the fitted model (and of the chains asked for) that the
  // polymer rule takes and the standard rule leaves out, in file order:
  // fitted under the polymer rule, left out under the standard rule. Model
  // numbers as fittedModel states them.
  std::vector<vorn::ResidueLabel> polymerOnlyResidues;

  bool wants(const std::string& output) const { return outputs.count(output) != 0; }
};

#endif
