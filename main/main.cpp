#include <iostream>

#include "core/BatchRun.h"
#include "core/Driver.h"
#include "core/FailureMessage.h"
#include "main/CommandLine.h"
#include "support/HeapPages.h"

int main(int argc, char** argv) {
  backHeapWithLargePages();
  // Whatever the reader, the structure library or the fitting raises ends the
  // run here with its message and status 1, never with an abort.
  std::string path;
  try {
    RunRequest parameters = parseCommandLineInput(argc, argv);
    if (parameters.fitsMany()) return BatchRun(parameters).run();
    path = parameters.pdbFile;
    buildSegmentationProfile(parameters);
  } catch (...) {
    std::cout << consoleText(refusalOfFailure(path)) << std::flush;
    return 1;
  }
  return 0;
}
