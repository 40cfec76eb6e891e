#include "core/StructureInput.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "libvorn/MmcifParser.h"
#include "libvorn/Printable.h"
#include "libvorn/StructureFormat.h"
#include "support/Support.h"

bool checkFile(const std::string& path) {
  return std::filesystem::exists(std::filesystem::path(path));
}

namespace {

// The names joined by ", ".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Fewer than two points make no trace: the orientation needs a first and a
// last point, and every figure per residue divides by N - 1.
void refuseShortTrace(const Parameters& parameters, size_t atoms) {
  if (atoms >= 2) return;
  const std::string where =
      parameters.choosesModelOrChains() ? "the chosen model and chains" : "its default model";
  fail("\"" + vorn::printable(parameters.pdbFile) + "\" has " + std::to_string(atoms) +
       " C-alpha atoms of amino-acid residues in " + where + "; at least two are needed ...");
}

// The reader names the one model of a PDB file without MODEL records "0";
// it answers to and is reported as model 1, as the same entry in mmCIF is.
std::string serialNumberOf(const vorn::ProteinStructure& structure, const std::string& model) {
  return model == "0" && structure.getNumberOfModels() == 1 ? "1" : model;
}

bool isModel(const vorn::ProteinStructure& structure, const std::string& model, long serial) {
  const std::string number = serialNumberOf(structure, model);
  char* end = nullptr;
  const long value = std::strtol(number.c_str(), &end, 10);
  return !number.empty() && *end == '\0' && value == serial;
}

// Makes the model asked for the default model, or refuses the run with the
// models there are.
void chooseModel(vorn::ProteinStructure& structure, const Parameters& parameters) {
  if (!parameters.model) return;
  std::vector<std::string> serials;
  for (const std::string& model : structure.getModelIdentifiers()) {
    if (isModel(structure, model, *parameters.model)) {
      structure.setDefaultModel(model);
      return;
    }
    serials.push_back(serialNumberOf(structure, model));
  }
  fail("\"" + vorn::printable(parameters.pdbFile) + "\" has no model " +
       std::to_string(*parameters.model) + "; its models are " + vorn::printable(listed(serials)) +
       " ...");
}

// The chains asked for, in the order of the file, as copies under a new
// model of the same identifier (their C-alpha selection with them); or the
// whole model. Refuses the run for a chain the model does not hold.
std::shared_ptr<vorn::Model> chooseChains(const vorn::ProteinStructure& structure,
                                          const Parameters& parameters) {
  std::shared_ptr<vorn::Model> model = structure.sharedDefaultModel();
  if (parameters.chains.empty()) return model;
  std::vector<std::string> present = model->getChainIdentifiers();
  for (const std::string& chain : parameters.chains) {
    if (std::find(present.begin(), present.end(), chain) != present.end()) continue;
    fail("\"" + vorn::printable(parameters.pdbFile) + "\" has no chain \"" +
         vorn::printable(chain) + "\" in model " +
         serialNumberOf(structure, model->getIdentifier()) + "; its chains are " +
         vorn::printable(listed(present)) + " ...");
  }
  auto chosen = std::make_shared<vorn::Model>(model->getIdentifier());
  for (const vorn::Chain& chain : *model) {
    const auto& wanted = parameters.chains;
    if (std::find(wanted.begin(), wanted.end(), chain.getIdentifier()) != wanted.end()) {
      chosen->addChain(std::make_shared<vorn::Chain>(chain));
    }
  }
  return chosen;
}

std::unique_ptr<vorn::ProteinStructure> readStructureFile(const std::string& path,
                                                          vorn::StructureFormat format) {
  if (format == vorn::StructureFormat::MMCIF) {
    return vorn::MmcifParser().getStructure(path, vorn::DefaultSelector());
  }
  return vorn::BrookhavenPDBParser().getStructure(path, vorn::DefaultSelector());
}

}  // namespace

std::unique_ptr<vorn::ProteinStructure> readFittedStructure(const Parameters& parameters,
                                                            InputFacts& found,
                                                            std::ostream& progress) {
  const std::string& path = parameters.pdbFile;
  if (!checkFile(path))
    failVerbatim("\nFile \"" + vorn::printable(path) + "\" does not exist ...\n");
  const vorn::StructureFormat format = vorn::detectStructureFormat(path);
  const bool mmcif = format == vorn::StructureFormat::MMCIF;
  progress << (mmcif ? "Parsing mmCIF file ..." : "Parsing PDB file ...") << std::flush;

  std::unique_ptr<vorn::ProteinStructure> parsed = readStructureFile(path, format);
  parsed->select(vorn::CASelector());
  // A file of which the reader keeps nothing (nucleic acids or ligands only,
  // a header only) has no model at all.
  if (parsed->getNumberOfModels() == 0) refuseShortTrace(parameters, 0);
  chooseModel(*parsed, parameters);
  // The model moves into the new structure, its C-alpha selection with it;
  // the rest of the parsed structure goes.
  std::shared_ptr<vorn::Model> model = chooseChains(*parsed, parameters);
  refuseShortTrace(parameters, model->getNumberOfAtoms());

  found.format = mmcif ? "mmcif" : "pdb";
  found.model = serialNumberOf(*parsed, model->getIdentifier());
  found.chains.clear();
  for (const vorn::Chain& chain : *model) found.chains.push_back(chain.getIdentifier());

  auto fresh = std::make_unique<vorn::ProteinStructure>(parsed->getIdentifier());
  fresh->select(vorn::CASelector());
  fresh->addModel(model);
  // The HTML report draws the file's helices and strands beneath its chart.
  for (const auto& range : parsed->getSecondaryStructure()) fresh->addSecondaryStructure(range);
  parsed.reset();

  progress << " done" << std::endl;
  return fresh;
}
