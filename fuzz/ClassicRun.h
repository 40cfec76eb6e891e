#ifndef TRACEFIT_FUZZ_CLASSICRUN_H
#define TRACEFIT_FUZZ_CLASSICRUN_H

// The road the command line takes for --pdbfile FILE --maxdegree 3, run on
// the fuzz input read from memory under the name the input stands for. The
// report, the rebuilt structure (in the input's format) and the viewer
// script go to ./output/ as the tool writes them.

#include <cstdint>
#include <sstream>
#include <string>

#include "core/FailureMessage.h"
#include "core/FileRun.h"
#include "core/TraceFit.h"
#include "fuzz/FuzzInput.h"
#include "support/Refusal.h"

namespace fuzzing {

// Runs the input through FileRun, the tool's own road, and returns false
// when the run refuses it as holding nothing to fit (a trace that is not
// finite, say): an answer the tool gives on good grounds. The callers read
// the input first and take only what the reader accepts, so any other end
// (a reader error, a refusal of another kind, an exception) is a finding,
// handed to the caller's finding(), which does not return.
inline bool runClassic(const std::string& name, const uint8_t* data, size_t size,
                       void (*finding)(const std::string&)) {
  Parameters parameters = TraceFit::parametersFor(3);
  parameters.pdbFile = name;
  std::istringstream text = inputStream(data, size);
  std::ostringstream console, notes;
  try {
    FileRun(parameters, console, notes, &text).run();
  } catch (...) {
    // As the command line words it: reader errors become refusals too.
    const Refusal refusal = refusalOfFailure(name);
    if (refusal.kind() == RefusalKind::UNFIT) return false;
    finding("the run ended with \"" + consoleLine(refusal) + "\"");
  }
  return true;
}

}  // namespace fuzzing

#endif
