/*
 * Holds one fit's inputs and results by reference and builds the structure with its curves on
 * demand. The first request flattens the segments of all pieces into two lists and passes them to
 * the rebuild; later requests return the kept result.
 */
#include "results/FittedStructure.h"

#include <utility>

FittedStructure::FittedStructure(const Parameters& parameters, const InputFacts& input,
                                 std::string name, const std::vector<TraceResidue>& trace,
                                 const std::vector<PieceFit>& fits,
                                 vorn::ProteinStructure& structure)
    : parameters(parameters),
      input(input),
      name(std::move(name)),
      trace(trace),
      fits(fits),
      structure(structure) {}

const Protein& FittedStructure::rebuilt() const {
  if (rebuiltStructure) return *rebuiltStructure;
  // Entry i of both lists describes the same segment, so they must be filled together.
  std::vector<std::vector<vorn::Point<double>>> polygons;
  std::vector<std::pair<int, int>> stretches;
  for (const PieceFit& fit : fits) {
    for (int s = 0; s < fit.segments(); s++) {
      polygons.push_back(fit.controlPolygons[s]);
      // Boundaries 0, 10, 25 become the stretches (0, 10) and (10, 25), as trace indices.
      stretches.emplace_back(fit.boundaries[s], fit.boundaries[s + 1]);
    }
  }
  Protein::RebuildOptions options;
  // Input without a known format is treated as PDB.
  options.format = input.format.value_or(vorn::StructureFormat::PDB);
  options.modelNumber = input.model;
  // Runs beyond the classic one colour each segment as the HTML report does.
  options.reportColours = parameters.extendedRun;
  options.threads = parameters.threads;
  rebuiltStructure = std::make_unique<Protein>(&structure);
  rebuiltStructure->rebuild(polygons, stretches, options);
  return *rebuiltStructure;
}
