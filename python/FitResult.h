#ifndef TRACEFIT_PYTHON_FITRESULT_H
#define TRACEFIT_PYTHON_FITRESULT_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/TraceFit.h"
#include "libvorn/SecondaryStructureRange.h"
#include "results/TraceResidue.h"

// The result of one fit as Python sees it: the document of the JSON output
// (made once, while the fit still runs without the interpreter's lock), the
// trace fitted and what the HTML report adds to them (the name of the file
// and its helices and strands). The figures, segments, deviations and the
// report are read from these, so that a result restored from its state is
// the result that was saved.
class FitResult {
 public:
  explicit FitResult(const TraceFit& fit);

  // All the result holds, as the bytes of a ResultState: what pickle saves.
  std::string state() const;
  // The result saved as state(); throws std::invalid_argument for bytes
  // that are not such a state, or one damaged.
  static FitResult fromState(const std::string& state);
  bool operator==(const FitResult& other) const;

  // The JSON output parsed: dicts, lists, str, int, float, bool and None.
  pybind11::object toDict() const;
  // The text of the JSON output with the indent given (the command line's
  // is 1, its text ends with a line break); without an indent the compact
  // one-line form, without spaces or line break.
  std::string toJson(std::optional<int> indent) const;
  // The self-contained HTML page that the command line writes as NAME.html.
  std::string toHtml() const;

  // A top-level number of the document (bits, residues, ...).
  pybind11::object figure(const std::string& key) const;
  // One dict per segment: its number, piece, ends, residues, degree, bits
  // and its control points as an (degree + 1, 3) array.
  pybind11::list segments() const;
  // The distance of every atom of the trace to its segment's curve, NaN for
  // an atom of a piece too short to fit.
  pybind11::array_t<double> deviations() const;
  // The number of every atom's segment, 0 for none.
  pybind11::array_t<int> segmentNumbers() const;
  // The C-alpha positions fitted, one row per atom.
  pybind11::array_t<double> coordinates() const;
  // The labels of every atom, arrays of str aligned with the coordinates.
  pybind11::array chains() const;
  pybind11::array insertionCodes() const;
  pybind11::array residueNames() const;
  // The residue sequence number of every atom; refuses a number that is
  // not a whole number of 64 bits (only labels given to fit() can be).
  pybind11::array_t<long long> residueNumbers() const;
  std::string summary() const;

 private:
  FitResult(nlohmann::ordered_json document, std::vector<TraceResidue> trace, std::string name,
            std::vector<vorn::SecondaryStructureRange> secondaryStructure);

  nlohmann::ordered_json document;
  std::vector<TraceResidue> trace;
  std::string name;
  std::vector<vorn::SecondaryStructureRange> secondaryStructure;
};

// The JSON value as the Python json module would parse its text.
pybind11::object toPython(const nlohmann::ordered_json& value);

#endif
