// Coverage-guided fuzzing of the structure reader: any byte string, read from
// memory as a plain or a gzip-compressed structure file, either gives a structure or a
// library error (vorn::Error); never another exception, a crash, a hang, a
// leak or an undefined operation. The structure read is then walked as the
// run's first step walks it: C-alpha selection, default model, atom lines.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/Model.h"
#include "libvorn/exceptions/Error.h"

namespace {

void walk(vorn::ProteinStructure& structure) {
  structure.select(vorn::CASelector());
  if (structure.getNumberOfModels() == 0) return;
  vorn::Model model = structure.getDefaultModel();
  for (const vorn::Atom& atom : model.getAtoms()) {
    if (atom.getParent() != nullptr) atom.formatPDBLine();
  }
  structure.undoLastSelection();
  for (const vorn::Atom& atom : structure.getAtoms()) atom.formatPDBLine();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream input = fuzzing::inputStream(data, size);
  std::unique_ptr<vorn::ProteinStructure> structure;
  try {
    structure = vorn::BrookhavenPDBParser().getStructure(
        input, fuzzing::inputName(data, size, ".pdb"), vorn::DefaultSelector());
  } catch (const vorn::Error&) {
    return 0;  // a refusal naming the file: the expected end of bad input
  }
  walk(*structure);
  return 0;
}
