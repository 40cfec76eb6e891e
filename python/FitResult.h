#ifndef TRACEFIT_PYTHON_FITRESULT_H
#define TRACEFIT_PYTHON_FITRESULT_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/TraceFit.h"

// The result of one fit as Python sees it: the document of the JSON output
// (made once, while the fit still runs without the interpreter's lock) and
// the figures, segments and deviations read from it.
class FitResult {
 public:
  explicit FitResult(TraceFit fit);

  // The JSON output parsed: dicts, lists, str, int, float, bool and None.
  pybind11::object toDict() const;
  // The text of the JSON output, with the indent the command line uses.
  std::string toJson(int indent) const;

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
  std::string summary() const;

 private:
  TraceFit fit;
  nlohmann::ordered_json document;
};

// The JSON value as the Python json module would parse its text.
pybind11::object toPython(const nlohmann::ordered_json& value);

#endif
