// The Python module tracefit: fits of C-alpha traces given as arrays or read
// from structure files, with results shaped as the JSON output. Every fit
// runs without the interpreter's lock, so Python threads fit in parallel.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FailureMessage.h"
#include "core/TraceFit.h"
#include "python/FitResult.h"
#include "support/Refusal.h"
#include "support/WorkQueue.h"

namespace py = pybind11;

namespace {

using CoordinateArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The message without the line breaks that set it apart on a console.
std::string withoutLineBreaks(const std::string& text) {
  size_t first = text.find_first_not_of("\r\n");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of("\r\n");
  return text.substr(first, last - first + 1);
}

[[noreturn]] void refuse(const std::string& message) { throw Refusal("Error: " + message); }

// The labels of every atom, given once for all frames: None, one value for
// every atom, or one value per atom.
struct AtomLabels {
  py::object chains;
  py::object residues;
  py::object names;
};

std::vector<std::string> labelsFor(const py::object& given, size_t atoms, const char* what,
                                   const std::function<std::string(size_t)>& byDefault) {
  std::vector<std::string> labels;
  labels.reserve(atoms);
  if (given.is_none()) {
    for (size_t k = 0; k < atoms; k++) labels.push_back(byDefault(k));
  } else if (py::isinstance<py::str>(given)) {
    labels.assign(atoms, given.cast<std::string>());
  } else {
    if (!py::isinstance<py::sequence>(given) || py::len(given) != atoms) {
      refuse(std::string(what) + " give one value per atom: " + std::to_string(atoms) +
             " are needed ...");
    }
    for (py::handle value : given) labels.push_back(py::str(value).cast<std::string>());
  }
  return labels;
}

// The one copy of the coordinates that the fit takes, labelled.
std::vector<TraceResidue> traceOf(const py::handle& coordinates, const AtomLabels& labels) {
  CoordinateArray array = CoordinateArray::ensure(coordinates);
  if (!array) refuse("the coordinates are not an array of numbers ...");
  if (array.ndim() != 2 || array.shape(1) != 3) {
    std::string shape;
    for (py::ssize_t axis = 0; axis < array.ndim(); axis++) {
      shape += (axis ? ", " : "") + std::to_string(array.shape(axis));
    }
    refuse("the coordinates have shape (" + shape + "); an (N, 3) array is needed ...");
  }
  const size_t atoms = static_cast<size_t>(array.shape(0));
  std::vector<std::string> chains =
      labelsFor(labels.chains, atoms, "chains", [](size_t) { return std::string(); });
  std::vector<std::string> residues =
      labelsFor(labels.residues, atoms, "residues", [](size_t k) { return std::to_string(k + 1); });
  std::vector<std::string> names =
      labelsFor(labels.names, atoms, "names", [](size_t) { return std::string("UNK"); });
  auto view = array.unchecked<2>();
  std::vector<TraceResidue> trace;
  trace.reserve(atoms);
  for (size_t k = 0; k < atoms; k++) {
    trace.emplace_back(chains[k], residues[k], names[k],
                       vorn::Point<double>(view(k, 0), view(k, 1), view(k, 2)));
  }
  return trace;
}

Parameters parametersFor(int maxDegree, bool split) {
  Parameters parameters = TraceFit::parametersFor(maxDegree);
  parameters.split = split;
  return parameters;
}

FitResult fitArray(const py::handle& coordinates, int maxDegree, const AtomLabels& labels,
                   bool split) {
  Parameters parameters = parametersFor(maxDegree, split);
  std::vector<TraceResidue> trace = traceOf(coordinates, labels);
  py::gil_scoped_release unlocked;
  return FitResult(TraceFit::ofTrace(std::move(parameters), std::move(trace)));
}

FitResult fitFile(const py::object& path, int maxDegree, std::optional<long> model,
                  const py::object& chains, bool split) {
  Parameters parameters = parametersFor(maxDegree, split);
  parameters.pdbFile = py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
  parameters.model = model;
  if (py::isinstance<py::str>(chains)) {
    parameters.chains = {chains.cast<std::string>()};
  } else if (!chains.is_none()) {
    parameters.chains = chains.cast<std::vector<std::string>>();
  }
  py::gil_scoped_release unlocked;
  try {
    return FitResult(TraceFit::ofFile(parameters));
  } catch (...) {
    throw Refusal(failureMessage(parameters.pdbFile));
  }
}

// The frames fitted on the threads, each thread taking the next frame left;
// the results in the order of the frames. The first frame refused (in frame
// order) refuses the whole call, naming the frame.
std::vector<FitResult> fitMany(const py::iterable& frames, int threads, int maxDegree,
                               const AtomLabels& labels, bool split) {
  if (threads < 1) refuse("threads is " + std::to_string(threads) + "; at least 1 is needed ...");
  Parameters parameters = parametersFor(maxDegree, split);
  std::vector<std::vector<TraceResidue>> traces;
  for (py::handle frame : frames) {
    try {
      traces.push_back(traceOf(frame, labels));
    } catch (const Refusal& refusal) {
      throw Refusal("frame " + std::to_string(traces.size()) + ": " +
                    withoutLineBreaks(refusal.text()));
    }
  }
  std::vector<std::optional<FitResult>> results(traces.size());
  std::vector<std::exception_ptr> failures(traces.size());
  {
    py::gil_scoped_release unlocked;
    failures = runOnThreads(traces.size(), threads, [&](size_t k) {
      results[k].emplace(TraceFit::ofTrace(parameters, std::move(traces[k])));
    });
  }
  for (size_t k = 0; k < failures.size(); k++) {
    if (!failures[k]) continue;
    try {
      std::rethrow_exception(failures[k]);
    } catch (const Refusal& refusal) {
      throw Refusal("frame " + std::to_string(k) + ": " + withoutLineBreaks(refusal.text()));
    }
  }
  std::vector<FitResult> fitted;
  fitted.reserve(results.size());
  for (std::optional<FitResult>& result : results) fitted.push_back(std::move(*result));
  return fitted;
}

// clang-format off
const char* const FIGURES[] = {"max_degree",  "split",      "residues",
                               "null_bits",   "null_bits_per_residue",
                               "total_bits",  "bits_per_residue",
                               "cpu_seconds"};
// clang-format on

}  // namespace

PYBIND11_MODULE(tracefit, module) {
  module.doc() =
      "Segmentation of protein C-alpha traces into Bezier curves by minimum message length.\n\n"
      "fit() takes an (N, 3) array of positions in Angstrom, fit_file() a PDB or PDBx/mmCIF\n"
      "file, fit_many() a list of arrays (frames of a trajectory) on several threads. Each\n"
      "returns Result objects whose to_dict() is the JSON output of the command line.";
  module.attr("__version__") = TRACEFIT_VERSION;

  static py::exception<Refusal> error(module, "Error", PyExc_ValueError);
  error.doc() = "A refused input: the message is the one the command line prints.";
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const Refusal& refusal) {
      error(withoutLineBreaks(refusal.text()).c_str());
    }
  });

  py::class_<FitResult> result(module, "Result", "The result of one fit.");
  result
      .def("to_dict", &FitResult::toDict,
           "The JSON output of the same run, parsed: equal to json.load of NAME.json.")
      .def("to_json", &FitResult::toJson, py::arg("indent") = 1,
           "The text of the JSON output (indent 1 is the command line's).")
      .def_property_readonly("segments", &FitResult::segments,
                             "One dict per segment; its control_points an array of "
                             "(degree + 1, 3).")
      .def_property_readonly("deviations", &FitResult::deviations,
                             "Distance of every atom to its segment's curve (NaN: not fitted).")
      .def_property_readonly("segment_numbers", &FitResult::segmentNumbers,
                             "Number of every atom's segment (0: none).")
      .def_property_readonly("coordinates", &FitResult::coordinates,
                             "The C-alpha positions fitted, an (N, 3) array.")
      .def("__repr__", &FitResult::summary);
  for (const char* key : FIGURES) {
    result.def_property_readonly(key,
                                 [key](const FitResult& fitted) { return fitted.figure(key); });
  }
  result.def_property_readonly("segment_count",
                               [](const FitResult& fitted) { return fitted.figure("segments"); });

  module.def(
      "fit",
      [](const py::object& coordinates, int maxDegree, const py::object& chains,
         const py::object& residues, const py::object& names, bool split) {
        return fitArray(coordinates, maxDegree, {chains, residues, names}, split);
      },
      py::arg("coordinates"), py::arg("max_degree") = 3, py::kw_only(),
      py::arg("chains") = py::none(), py::arg("residues") = py::none(),
      py::arg("names") = py::none(), py::arg("split") = false,
      "Fits the trace given as an (N, 3) array of C-alpha positions in Angstrom.\n\n"
      "chains, residues and names label the atoms in the result (one value for all or one\n"
      "per atom; by default chain \"\", residues numbered from 1, name UNK).");
  module.def("fit_file", &fitFile, py::arg("path"), py::arg("max_degree") = 3,
             py::arg("model") = py::none(), py::arg("chains") = py::none(),
             py::arg("split") = false,
             "Reads a PDB or PDBx/mmCIF file (gzip too) as the command line does and fits the\n"
             "trace of its default model, or of the model and chains named.");
  module.def(
      "fit_many",
      [](const py::iterable& frames, int threads, int maxDegree, const py::object& chains,
         const py::object& residues, const py::object& names, bool split) {
        return fitMany(frames, threads, maxDegree, {chains, residues, names}, split);
      },
      py::arg("frames"), py::arg("threads") = 1, py::arg("max_degree") = 3, py::kw_only(),
      py::arg("chains") = py::none(), py::arg("residues") = py::none(),
      py::arg("names") = py::none(), py::arg("split") = false,
      "Fits every (N, 3) array of the list (or any iterable) as fit() does, on the given\n"
      "number of threads; the results in the order of the frames.");
}
