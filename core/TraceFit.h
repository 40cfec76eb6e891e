#ifndef TRACEFIT_CORE_TRACEFIT_H
#define TRACEFIT_CORE_TRACEFIT_H

#include <istream>
#include <nlohmann/json.hpp>
#include <vector>

#include "libvorn/SecondaryStructureRange.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"
#include "results/TraceResidue.h"
#include "segmentation/FitObserver.h"
#include "segmentation/PieceFit.h"

// One fit for a program that uses tracefit as a library: the C-alpha trace
// of a structure file, read as the command line reads it, or a trace given
// atom by atom, fitted as the command line fits it (whole, or piece by piece
// with split), without a word on standard output. Its result is the
// document that the command line writes as NAME.json.
//
// Refuses (throws Refusal) with the command line's message; a trace given
// atom by atom is refused when it has fewer than two atoms or a coordinate
// that is not a finite number.
class TraceFit {
 public:
  // The parameters of a run with the maximum degree (1, 2 or 3), as the
  // command line sets them; refuses any other degree.
  static Parameters parametersFor(int maxDegree);

  // Reads parameters.pdbFile (its model and chains as the parameters ask)
  // and fits its trace.
  static TraceFit ofFile(Parameters parameters);

  // The same for the text of a structure file that the stream holds, read
  // under the name parameters.pdbFile (which the document and the messages
  // state as the file's path).
  static TraceFit ofStream(Parameters parameters, std::istream& input);

  // Fits the trace given. The document states the input as the format
  // "array" with an empty path, model 1 and the chains of the trace in the
  // order they first appear.
  static TraceFit ofTrace(Parameters parameters, std::vector<TraceResidue> trace);

  // The pieces of the trace (one, or the gap-free pieces with
  // parameters.split) fitted on parameters.threads threads, in trace order.
  static std::vector<PieceFit> fitPieces(const Parameters& parameters,
                                         const std::vector<TraceResidue>& trace);
  // The same, telling the observer what the fit does.
  static std::vector<PieceFit> fitPieces(const Parameters& parameters,
                                         const std::vector<TraceResidue>& trace,
                                         FitObserver& observer);

  const Parameters& getParameters() const { return parameters; }
  // What the reader found: format, model and chains.
  const InputFacts& getInput() const { return input; }
  const std::vector<TraceResidue>& getTrace() const { return trace; }
  const std::vector<PieceFit>& getFits() const { return fits; }
  // The helices and strands of the file read (none for a trace given).
  const std::vector<vorn::SecondaryStructureRange>& getSecondaryStructure() const {
    return secondaryStructure;
  }
  nlohmann::ordered_json document() const;

 private:
  TraceFit(Parameters parameters, InputFacts input, std::vector<TraceResidue> trace,
           std::vector<vorn::SecondaryStructureRange> secondaryStructure = {});
  static TraceFit ofStructure(Parameters parameters, InputFacts input,
                              const vorn::ProteinStructure& structure);

  Parameters parameters;
  InputFacts input;
  std::vector<TraceResidue> trace;
  std::vector<vorn::SecondaryStructureRange> secondaryStructure;
  std::vector<PieceFit> fits;
};

#endif
