#ifndef TRACEFIT_CORE_RUNREQUEST_H
#define TRACEFIT_CORE_RUNREQUEST_H

#include <string>
#include <vector>

#include "results/Parameters.h"

// A run as the command line asks it: of the one structure of --pdbfile, or
// of several, each fitted and written with the same parameters.
struct RunRequest : Parameters {
  // The structure files of a run of several, as given after the options, and
  // the file listing more of them one a line ("-" for standard input); both
  // empty for a run of one structure.
  std::vector<std::string> inputs;
  std::string inputList;

  // A run of several structures, each a row of one table.
  bool fitsMany() const { return !inputs.empty() || !inputList.empty(); }
};

#endif
