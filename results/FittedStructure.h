#ifndef TRACEFIT_RESULTS_FITTEDSTRUCTURE_H
#define TRACEFIT_RESULTS_FITTEDSTRUCTURE_H

#include <memory>
#include <string>
#include <vector>

#include "libvorn/ProteinStructure.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"
#include "results/Protein.h"
#include "results/TraceResidue.h"
#include "segmentation/PieceFit.h"

// One fitted structure as every writer takes it: what the run was asked,
// what the reader found, the name its outputs carry, the trace and its
// fitted pieces, and the structure read. Nothing is copied; all of it must
// outlive this value.
class FittedStructure {
 public:
  FittedStructure(const Parameters& parameters, const InputFacts& input, std::string name,
                  const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits,
                  vorn::ProteinStructure& structure);

  const Parameters& parameters;
  const InputFacts& input;
  const std::string name;
  const std::vector<TraceResidue>& trace;
  const std::vector<PieceFit>& fits;
  vorn::ProteinStructure& structure;

  // The structure with the curves added as two pseudo-atom chains, made on
  // the first call. From then on the structure shows every atom of its
  // model, not only the trace.
  const Protein& rebuilt() const;

 private:
  mutable std::unique_ptr<Protein> rebuiltStructure;
};

#endif
