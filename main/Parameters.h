#ifndef TRACEFIT_MAIN_PARAMETERS_H
#define TRACEFIT_MAIN_PARAMETERS_H

#include <string>
#include <vector>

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
};

#endif
