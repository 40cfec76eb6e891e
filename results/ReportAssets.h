#ifndef TRACEFIT_RESULTS_REPORTASSETS_H
#define TRACEFIT_RESULTS_REPORTASSETS_H

#include <string>

// The texts the HTML report carries inline, built into the program from
// files of the source tree and of node_modules (see CMakeLists.txt), so
// that a report never depends on a file or a network at viewing time.
class ReportAssets {
 public:
  // The minified 3Dmol.js viewer and its licence banner; both empty when
  // the program was built without node_modules (scripts/setup.sh installs
  // them).
  static std::string viewerLibrary();
  static std::string viewerLicence();
  // The report's own script and style sheet (results/report/).
  static std::string reportScript();
  static std::string reportStyle();
};

#endif
