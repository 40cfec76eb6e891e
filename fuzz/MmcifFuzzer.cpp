// Coverage-guided fuzzing of the PDBx/mmCIF reader and of the run road
// behind it. Any byte string, read from memory as mmCIF text, plain or
// gzip-compressed, gives a structure or a library error (vorn::Error); never
// another exception, a crash, a hang, a leak or an undefined operation. A
// structure the driver would fit (a default model of 2 to 80 C-alpha atoms)
// then takes the command line's road at maximum degree 3: oriented, priced,
// segmented, and rebuilt in the input's format. The report must be written
// and free of NaN and infinity, and the rebuilt structure must read back
// through the same reader with every C-alpha atom of the trace.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/ClassicRun.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/OutputText.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/MmcifParser.h"
#include "libvorn/Model.h"
#include "libvorn/exceptions/Error.h"

namespace {

// Larger traces add run time per input, not new roads: the code-length
// matrix only looks 30 residues ahead.
constexpr size_t MAXIMUM_TRACE = 80;

// Coordinates beyond what any real structure holds make the curves' control
// points fall outside the range the reader accepts on reading the rebuilt
// file back; the reader alone is fuzzed on those.
constexpr double ROUND_TRIP_RANGE = 1e5;

const char* const REPORT = "output/input-nonlinear-fit.log";
const char* const REBUILT = "output/input.modified.cif";
const char* const SCRIPT = "output/input.pml";

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "\nmmCIF run road finding: %s\n", what.c_str());
  std::abort();
}

// The structure as the driver reads it, or null for what the reader
// refuses.
std::unique_ptr<vorn::ProteinStructure> read(const std::string& name, const uint8_t* data,
                                             size_t size) {
  std::istringstream input = fuzzing::inputStream(data, size);
  try {
    return vorn::MmcifParser().getStructure(input, name, vorn::DefaultSelector());
  } catch (const vorn::Error&) {
    return nullptr;  // a refusal naming the file: the expected end of bad input
  }
}

bool withinRoundTripRange(const vorn::Model& model) {
  for (const vorn::Atom& atom : model.getAtoms()) {
    for (double c : atom.getAtomicCoordinate<double>()) {
      if (std::fabs(c) >= ROUND_TRIP_RANGE) return false;
    }
  }
  return true;
}

// The C-alpha atoms of the default model the driver would fit, or 0 for
// what the driver refuses (no model, fewer than two C-alpha atoms) and for
// traces the road is not run on.
size_t fittedAtoms(vorn::ProteinStructure& parsed) {
  parsed.select(vorn::CASelector());
  if (parsed.getNumberOfModels() == 0) return 0;
  const vorn::Model model = parsed.getDefaultModel();
  for (const vorn::Atom& atom : model.getAtoms()) atom.formatPDBLine();
  const size_t atoms = model.getNumberOfAtoms();
  if (atoms < 2 || atoms > MAXIMUM_TRACE || !withinRoundTripRange(model)) return 0;
  return atoms;
}

// The rebuilt structure is mmCIF that the tool itself must read, giving
// back the trace's C-alpha atoms (the curves' pseudo-atoms are HETATM rows
// of no residue, which the reader leaves out).
void checkRebuilt(size_t traceAtoms) {
  const std::string content = fuzzing::readFile(REBUILT);
  if (content.empty()) finding(std::string(REBUILT) + " not written");
  std::unique_ptr<vorn::ProteinStructure> back;
  std::istringstream input(content);
  try {
    back = vorn::MmcifParser().getStructure(input, REBUILT, vorn::DefaultSelector());
  } catch (const vorn::Error& error) {
    finding(std::string(REBUILT) + " does not read back: " + error.what());
  }
  back->select(vorn::CASelector());
  const size_t atoms =
      back->getNumberOfModels() == 0 ? 0 : back->getDefaultModel().getNumberOfAtoms();
  if (atoms != traceAtoms) {
    finding(std::string(REBUILT) + " reads back with " + std::to_string(atoms) + " of " +
            std::to_string(traceAtoms) + " C-alpha atoms");
  }
  std::remove(REBUILT);
}

void checkOutputs(size_t traceAtoms, bool inputNamesNonFinite) {
  const std::string report = fuzzing::readFile(REPORT);
  if (report.empty()) finding(std::string(REPORT) + " not written");
  // Identifiers of the input reach the report and the script as text.
  if (!inputNamesNonFinite && fuzzing::holdsNonFiniteWord(report)) {
    finding(std::string(REPORT) + " holds a NaN or an infinity");
  }
  // The viewer script is left out on purpose when an identifier of the
  // input is one PyMOL would misread.
  if (!inputNamesNonFinite && fuzzing::holdsNonFiniteWord(fuzzing::readFile(SCRIPT))) {
    finding(std::string(SCRIPT) + " holds a NaN or an infinity");
  }
  checkRebuilt(traceAtoms);
  std::remove(REPORT);
  std::remove(SCRIPT);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::enterRunDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = fuzzing::inputName(data, size, ".cif");
  std::unique_ptr<vorn::ProteinStructure> parsed = read(name, data, size);
  if (!parsed) return 0;
  const size_t atoms = fittedAtoms(*parsed);
  if (atoms == 0 || !fuzzing::runClassic(name, data, size, finding)) return 0;
  const std::string input = fuzzing::lowercase(data, size);
  checkOutputs(atoms,
               input.find("nan") != std::string::npos || input.find("inf") != std::string::npos);
  return 0;
}
