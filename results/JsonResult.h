#ifndef TRACEFIT_RESULTS_JSONRESULT_H
#define TRACEFIT_RESULTS_JSONRESULT_H

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "results/CurveDeviations.h"
#include "results/InputFacts.h"
#include "results/Parameters.h"
#include "results/TraceResidue.h"
#include "segmentation/PieceFit.h"

// The run's results for programs: NAME.json, as described by
// docs/tracefit-result.schema.json. Numbers keep their full precision
// (the shortest text that reads back to the same double); identifiers are
// strings.
class JsonResult {
 public:
  static constexpr int FORMAT_VERSION = 1;

  // The parameters of the run and what the reader found: the file's
  // format, model and chains.
  JsonResult(const Parameters& parameters, const InputFacts& input,
             const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits);

  nlohmann::ordered_json document() const;
  void write(std::ostream& out) const;
  // The document's "pieces" alone, each with its segments.
  nlohmann::ordered_json pieces() const;

 private:
  nlohmann::ordered_json inputPart() const;
  nlohmann::ordered_json leftOutPart() const;
  nlohmann::ordered_json residueAt(int index) const;
  nlohmann::ordered_json piecePart(size_t piece, int segmentsBefore) const;
  nlohmann::ordered_json tracePart() const;

  const Parameters& parameters;
  const InputFacts& input;
  const std::vector<TraceResidue>& trace;
  const std::vector<PieceFit>& fits;
  CurveDeviations deviations;
};

#endif
