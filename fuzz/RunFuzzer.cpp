// Coverage-guided fuzzing of the whole run road on small inputs: a structure
// file that the driver accepts (a model with two or more C-alpha atoms) takes
// the command line's road at maximum degree 3 (read, oriented, priced,
// segmented and rebuilt), in a scratch working directory with an output/
// folder. Every accepted input must end with the report and the rebuilt
// structure written and no NaN or infinity in any output; the road must never
// crash, leak, hang, or throw anything but a refusal of an input that holds
// nothing to fit.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/ClassicRun.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/OutputText.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/Model.h"
#include "libvorn/exceptions/Error.h"

namespace {

using fuzzing::holdsNonFiniteWord;
using fuzzing::lowercase;
using fuzzing::readFile;

// Larger traces add run time per input, not new roads: the code-length
// matrix only looks 30 residues ahead.
constexpr size_t MAXIMUM_TRACE = 80;

const char* const OUTPUTS[] = {"output/input-nonlinear-fit.log", "output/input.modified.pdb",
                               "output/input.pml"};

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "\nRun road finding: %s\n", what.c_str());
  std::abort();
}

// The numeric fields of the atom records (coordinates, occupancy and
// temperature factor, columns 31-66), one record's fields a line. Elsewhere
// the rebuilt structure holds the input's own identifiers, whose adjacent
// columns may spell "nan" (chain "n", residue "an 1") without any number.
std::string atomRecordNumbers(const std::string& content) {
  std::istringstream lines(content);
  std::string line, numbers;
  while (std::getline(lines, line)) {
    if (line.compare(0, 6, "ATOM  ") != 0 && line.compare(0, 6, "HETATM") != 0) continue;
    if (line.size() > 30) numbers += line.substr(30, 36) + "\n";
  }
  return numbers;
}

// Whether the driver would fit the input's default model (two or more
// C-alpha atoms) and the trace is within the size cap; false for what the
// reader refuses.
bool withinCap(std::istream& input, const std::string& name) {
  std::unique_ptr<vorn::ProteinStructure> parsed;
  try {
    parsed = vorn::BrookhavenPDBParser().getStructure(input, name, vorn::DefaultSelector());
  } catch (const vorn::Error&) {
    return false;
  }
  parsed->select(vorn::CASelector());
  if (parsed->getNumberOfModels() == 0) return false;
  const size_t atoms = parsed->getDefaultModel().getNumberOfAtoms();
  return atoms >= 2 && atoms <= MAXIMUM_TRACE;
}

void checkOutputs(bool inputNamesNonFinite) {
  for (const char* path : OUTPUTS) {
    const std::string content = readFile(path);
    // The viewer script is left out on purpose when an identifier of the
    // input is one PyMOL would misread; the other two are always written.
    if (content.empty() && path != OUTPUTS[2]) finding(std::string(path) + " not written");
    bool nonFinite = path == OUTPUTS[1] ? holdsNonFiniteWord(atomRecordNumbers(content))
                                        : !inputNamesNonFinite && holdsNonFiniteWord(content);
    if (nonFinite) finding(std::string(path) + " holds a NaN or an infinity");
    std::remove(path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::enterRunDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = fuzzing::inputName(data, size, ".pdb");
  std::istringstream bytes = fuzzing::inputStream(data, size);
  if (!withinCap(bytes, name)) return 0;
  if (!fuzzing::runClassic(name, data, size, finding)) return 0;
  // Identifiers of the input reach the outputs; a "nan" among them is text.
  const std::string input = lowercase(data, size);
  checkOutputs(input.find("nan") != std::string::npos || input.find("inf") != std::string::npos);
  return 0;
}
