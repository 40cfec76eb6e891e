#include "main/Driver.h"

#include <boost/filesystem.hpp>
#include <iostream>
#include <memory>

#include "libvorn/BrookhavenPDBParser.h"
#include "libvorn/CASelector.h"
#include "libvorn/DefaultSelector.h"
#include "main/Support.h"
#include "results/Protein.h"
#include "segmentation/StandardForm.h"

bool checkFile(const std::string& path) {
  return boost::filesystem::exists(boost::filesystem::path(path));
}

Segmentation buildSegmentationProfile(Parameters& parameters) {
  Segmentation segmentation;
  std::string name = extractName(parameters.pdbFile);
  std::cout << "Building segmentation profile of " << name << " ..." << std::endl;
  segmentation = proteinFit(parameters);
  return segmentation;
}

Segmentation proteinFit(Parameters& parameters) {
  vorn::ProteinStructure* structure = parsePDBFile(parameters.pdbFile);
  // The structure outlives the coordinate set and the fit: the reconstruction
  // writes into it, and the process ends soon after.
  std::unique_ptr<vorn::ProteinStructure> keeper(structure);
  Protein protein(structure);
  StandardForm form(parameters, &protein);
  return form.fitModels();
}

namespace {

// Fewer than two points make no trace: the orientation needs a first and a
// last point, and every figure per residue divides by N - 1.
void refuseShortTrace(const std::string& path, size_t atoms) {
  if (atoms >= 2) return;
  fail("\nError: \"" + printable(path) + "\" has " + std::to_string(atoms) +
       " C-alpha atoms of amino-acid residues in its default model; at least two are "
       "needed ...\n");
}

}  // namespace

vorn::ProteinStructure* parsePDBFile(const std::string& path) {
  if (!checkFile(path)) fail("\nFile \"" + printable(path) + "\" does not exist ...\n");
  std::cout << "Parsing PDB file ..." << std::flush;

  vorn::BrookhavenPDBParser parser;
  std::unique_ptr<vorn::ProteinStructure> parsed(
      parser.getStructure(path, vorn::DefaultSelector()));
  parsed->select(vorn::CASelector());
  // A file of which the reader keeps nothing (nucleic acids or ligands only,
  // a header only) has no model at all.
  if (parsed->getNumberOfModels() == 0) refuseShortTrace(path, 0);
  // The model moves into the new structure, its C-alpha selection with it;
  // the rest of the parsed structure goes.
  std::shared_ptr<vorn::Model> model = parsed->sharedDefaultModel();
  refuseShortTrace(path, model->getNumberOfAtoms());

  auto* fresh = new vorn::ProteinStructure(parsed->getIdentifier());
  fresh->select(vorn::CASelector());
  fresh->addModel(model);
  parsed.reset();

  std::cout << " done" << std::endl;
  return fresh;
}

std::vector<vorn::Point<double>> getProteinCoordinates(Parameters& parameters) {
  std::unique_ptr<vorn::ProteinStructure> structure(parsePDBFile(parameters.pdbFile));
  Protein protein(structure.get());
  return protein.getCoordinatesPoints();
}
