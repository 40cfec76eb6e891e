/*
 * Thin entry points over FileRun and readFittedStructure: two run a whole fit, the other two only
 * read the structure and drop the facts found on the way.
 */
#include "core/Driver.h"

#include <iostream>

#include "core/FileRun.h"
#include "results/Protein.h"
#include "support/StructureName.h"

Segmentation buildSegmentationProfile(Parameters& parameters) {
  Segmentation segmentation;
  // Standard input ("-") is named as its outputs are.
  std::string name =
      parameters.outputName.empty() ? extractName(parameters.pdbFile) : parameters.outputName;
  std::cout << "Building segmentation profile of " << name << " ..." << std::endl;
  // An extended run's curves are not handed back: the caller gets a default-constructed
  // Segmentation.
  if (parameters.extendedRun) {
    FileRun(parameters).run();
    return segmentation;
  }
  segmentation = proteinFit(parameters);
  return segmentation;
}

Segmentation proteinFit(Parameters& parameters) { return FileRun(parameters).run(); }

std::unique_ptr<vorn::ProteinStructure> parsePDBFile(const std::string& path) {
  Parameters parameters;
  parameters.pdbFile = path;
  InputFacts found;
  return readFittedStructure(parameters, found);
}

std::vector<vorn::Point<double>> getProteinCoordinates(Parameters& parameters) {
  InputFacts found;
  std::unique_ptr<vorn::ProteinStructure> structure = readFittedStructure(parameters, found);
  // Protein is given a bare pointer, so the structure has to stay alive until the points have been
  // taken.
  Protein protein(structure.get());
  return protein.getCoordinatesPoints();
}
