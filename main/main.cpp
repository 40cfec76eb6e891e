#include <csignal>
#include <iostream>

#include "core/BatchRun.h"
#include "core/Driver.h"
#include "core/FailureMessage.h"
#include "main/CommandLine.h"
#include "support/HeapPages.h"

namespace {

// A file-size limit, or a reader that closes the pipe of standard output
// early, would end the process by a signal: without a word, and before a run
// of several structures writes its tables. Ignored, they make the write
// fail, and the run reports it like any other write that failed.
void failWritesInsteadOfSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

// Lines that standard output could not take are a lost output too, said
// where it can still be read.
int checkedConsole(int status) {
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "Error: cannot write to standard output" << std::endl;
  return 1;
}

int run(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
  backHeapWithLargePages();
  failWritesInsteadOfSignals();
  return checkedConsole(run(argc, argv));
}
