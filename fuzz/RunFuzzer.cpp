// Coverage-guided fuzzing of the whole run road on small inputs: a structure
// file that the driver accepts (a model with two or more C-alpha atoms) is
// oriented, priced, segmented at maximum degree 3 and reconstructed, in a
// scratch working directory with an output/ folder. Every accepted input
// must end with the report and the rebuilt structure written and no NaN or
// infinity in any output; the road must never throw, crash, leak, hang or
// reach one of the tool's own fatal exits (libFuzzer reports an exit during
// an input as a finding).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

#include "core/StandardForm.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/OutputText.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/Model.h"
#include "libvorn/exceptions/Error.h"
#include "results/Parameters.h"
#include "results/Protein.h"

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

// The driver's own reading: the default model of the file, seen through a
// C-alpha selection, in a fresh structure. Null for what the driver refuses
// (a reader error, no model, fewer than two C-alpha atoms) and for traces
// beyond the size cap.
std::unique_ptr<vorn::ProteinStructure> readTrace(std::istream& input, const std::string& name) {
  std::unique_ptr<vorn::ProteinStructure> parsed;
  try {
    parsed = vorn::BrookhavenPDBParser().getStructure(input, name, vorn::DefaultSelector());
  } catch (const vorn::Error&) {
    return nullptr;
  }
  parsed->select(vorn::CASelector());
  if (parsed->getNumberOfModels() == 0) return nullptr;
  auto model = std::make_shared<vorn::Model>(parsed->getDefaultModel());
  const size_t atoms = model->getNumberOfAtoms();
  if (atoms < 2 || atoms > MAXIMUM_TRACE) return nullptr;
  auto fresh = std::make_unique<vorn::ProteinStructure>(parsed->getIdentifier());
  fresh->select(vorn::CASelector());
  fresh->addModel(model);
  return fresh;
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
  std::unique_ptr<vorn::ProteinStructure> structure = readTrace(bytes, name);
  if (!structure) return 0;

  Parameters parameters;
  parameters.pdbFile = name;
  parameters.maxDegree = 3;
  parameters.controlPoints = {0, 1, 2};
  parameters.controlString = "012";
  {
    Protein protein(structure.get());
    StandardForm form(parameters, &protein);
    form.fitModels();
  }
  // Identifiers of the input reach the outputs; a "nan" among them is text.
  const std::string input = lowercase(data, size);
  checkOutputs(input.find("nan") != std::string::npos || input.find("inf") != std::string::npos);
  return 0;
}
