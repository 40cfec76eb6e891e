// The extension module tracefit._tracefit, which the package tracefit
// presents: fits of C-alpha traces given as arrays, read from structure
// files or taken from gemmi's structures, with results shaped as the JSON
// output. Every fit runs without the interpreter's lock, so Python threads
// fit in parallel, and Ctrl-C stops it within a moment (SignalWatch).

#include <pybind11/numpy.h>
#include <pybind11/operators.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/FailureMessage.h"
#include "core/TraceFit.h"
#include "libvorn/FieldText.h"
#include "python/Arguments.h"
#include "python/AtomLabels.h"
#include "python/FitResult.h"
#include "python/SignalWatch.h"
#include "results/HtmlReport.h"
#include "support/Refusal.h"
#include "support/WorkQueue.h"

namespace py = pybind11;

namespace {

using CoordinateArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// compare() clips to the text's length, so a text shorter than `start` gives false.
bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Like any Refusal, reaches Python as tracefit.Error, a ValueError, through the translator
// registered at the end.
[[noreturn]] void refuse(const std::string& reason) { throw Refusal(RefusalKind::REQUEST, reason); }

// A coordinate that no structure file could hold, as the readers refuse
// it: the volume of the bounding box and the squares of the fit would
// overflow long before the largest double.
void refuseCoordinate(double value, size_t atom) {
  // Tested before the limit, because a NaN would pass it: no ordering comparison with NaN is true.
  if (!std::isfinite(value)) {
    refuse("the trace given has a coordinate that is not a finite number at atom " +
           std::to_string(atom));
  }
  if (std::fabs(value) >= vorn::COORDINATE_LIMIT) {
    std::ostringstream text;
    text << "the trace given has the coordinate " << value << " at atom " << atom
         << "; coordinates lie within " << vorn::COORDINATE_LIMIT
         << " Angstrom of the origin, as in a structure file";
    refuse(text.str());
  }
}

// The one copy of the coordinates that the fit takes, labelled.
std::vector<TraceResidue> traceOf(const py::handle& coordinates, const AtomLabels& labels) {
  // Takes anything numpy can turn into doubles, such as nested lists or float32, and copies only
  // if type or layout differs. A failure gives a null array, with Python's error cleared, which
  // the next line refuses.
  CoordinateArray array = CoordinateArray::ensure(coordinates);
  if (!array) refuse("the coordinates are not an array of numbers");
  // ndim is tested first, since shape(1) throws for an array of one axis.
  if (array.ndim() != 2 || array.shape(1) != 3) {
    std::string shape;
    for (py::ssize_t axis = 0; axis < array.ndim(); axis++) {
      shape += (axis ? ", " : "") + std::to_string(array.shape(axis));
    }
    refuse("the coordinates have shape (" + shape + "); an (N, 3) array is needed");
  }
  const size_t atoms = static_cast<size_t>(array.shape(0));
  std::vector<std::string> chains = labels.chainsOf(atoms);
  std::vector<std::string> residues = labels.residuesOf(atoms);
  std::vector<std::string> names = labels.namesOf(atoms);
  auto view = array.unchecked<2>();
  std::vector<TraceResidue> trace;
  trace.reserve(atoms);
  for (size_t k = 0; k < atoms; k++) {
    // The three values are checked before the atom is stored, so the fit gets no coordinate out of
    // range; the message counts atoms from 0.
    for (py::ssize_t axis = 0; axis < 3; axis++) refuseCoordinate(view(k, axis), k);
    trace.emplace_back(chains[k], residues[k], names[k],
                       vorn::Point<double>(view(k, 0), view(k, 1), view(k, 2)));
  }
  return trace;
}

// The parameters of a fit of the degree, which is refused with its own
// value, whatever its size, unless it is 1, 2 or 3; the longest segment
// likewise, unless it is 3 to 1000 residues.
Parameters parametersFor(const Arguments& arguments, const py::object& maxDegree,
                         const py::object& split, const py::object& maxSegmentLength) {
  // Read as 64-bit integers, so 4294967299 is refused by its own value; narrowed to int first it
  // would become 3 and pass.
  const long long degree = arguments.integer(maxDegree, "max_degree");
  const bool splitting = arguments.flag(split, "split");
  const long long longest = arguments.integer(maxSegmentLength, "max_segment_length");
  if (degree < 1 || degree > 3) {
    refuse("unsupported maximum degree " + std::to_string(degree) + "; it is 1, 2 or 3");
  }
  if (longest < FitOptions::SHORTEST_SEGMENT_LIMIT || longest > FitOptions::LONGEST_SEGMENT_LIMIT) {
    refuse("max_segment_length is " + std::to_string(longest) + "; it is " +
           std::to_string(FitOptions::SHORTEST_SEGMENT_LIMIT) + " to " +
           std::to_string(FitOptions::LONGEST_SEGMENT_LIMIT) + " residues");
  }
  // The casts lose nothing after the checks above. The fit's remaining settings stay as TraceFit
  // sets them for the degree.
  Parameters parameters = TraceFit::parametersFor(static_cast<int>(degree));
  parameters.split = splitting;
  parameters.maxSegmentLength = static_cast<int>(longest);
  return parameters;
}

FitResult fitArray(const py::object& coordinates, const py::object& maxDegree,
                   const py::object& chains, const py::object& residues, const py::object& names,
                   const py::object& split, const py::object& maxSegmentLength) {
  Arguments arguments("fit");
  // Options are checked before the coordinates are converted, so a bad option costs no copy of a
  // large array.
  Parameters parameters = parametersFor(arguments, maxDegree, split, maxSegmentLength);
  std::vector<TraceResidue> trace =
      traceOf(coordinates, AtomLabels(arguments, chains, residues, names));
  // Has to outlive the work, which reads the stopping flag inside it; run() returns only once the
  // work has ended.
  SignalWatch watch;
  parameters.stopRequested = watch.stopRequested();
  // Optional because FitResult has no default constructor and is made inside the work, without the
  // interpreter's lock.
  std::optional<FitResult> result;
  // Taken before the work moves the trace away; it decides whether run() starts a thread.
  const size_t atoms = trace.size();
  watch.run([&] { result.emplace(TraceFit::ofTrace(std::move(parameters), std::move(trace))); },
            atoms);
  // Filled by now: if the work threw, run() has thrown as well.
  return std::move(*result);
}

// The file's model and chains as fit_file() and fit_structure() name them,
// and the confidence below which residues are left out (which splits the
// trace, as on the command line). Forcing the column to be read as pLDDT
// means nothing without a minimum, and is refused as --force-plddt alone is.
Parameters parametersForFile(const Arguments& arguments, const py::object& maxDegree,
                             const py::object& model, const py::object& chains,
                             const py::object& split, const py::object& minPlddt,
                             const py::object& maxSegmentLength, const py::object& forcePlddt) {
  Parameters parameters = parametersFor(arguments, maxDegree, split, maxSegmentLength);
  parameters.model = arguments.optionalInteger(model, "model");
  parameters.chains = arguments.chainNames(chains, "chains");
  parameters.minPlddt = arguments.optionalNumber(minPlddt, "min_plddt");
  parameters.forcePlddt = arguments.flag(forcePlddt, "force_plddt");
  if (parameters.forcePlddt && !parameters.minPlddt) refuse("force_plddt needs min_plddt");
  if (parameters.minPlddt) {
    const double minimum = *parameters.minPlddt;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(minimum >= 0 && minimum <= 100)) {
      std::ostringstream text;
      text << "min_plddt is " << minimum << "; it is a number from 0 to 100";
      refuse(text.str());
    }
    // Set even if the caller passed split=False, as the residues left out cut the trace into
    // pieces.
    parameters.split = true;
  }
  return parameters;
}

// What a fit noted of the confidences it read, which the command line
// notes on standard error: warnings, which a caller may filter or make
// errors of.
void warnAll(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) {
    // Returns below zero when the caller's filters turn the warning into an error; the exception
    // is then already set and is passed on, and later notes are not issued.
    if (PyErr_WarnEx(PyExc_UserWarning, note.c_str(), 1) < 0) throw py::error_already_set();
  }
}

// The fit on a watched thread, so that Ctrl-C stops it; the notes on the
// confidence column are warned of once it has ended.
template <class Fit>
FitResult watchedFit(Parameters& parameters, Fit fit) {
  SignalWatch watch;
  // Written into the caller's own parameters, which `fit` reads when it is called; a callable
  // holding a copy made earlier would miss the stop flag.
  parameters.stopRequested = watch.stopRequested();
  std::optional<FitResult> result;
  std::vector<std::string> notes;
  // No atom count is given, since it is unknown before the file is read; the default of 2000 is
  // not below WATCHED_ATOMS, so the work gets a thread of its own.
  watch.run([&] {
    try {
      TraceFit fitted = fit();
      // Copied out because `fitted` ends with the work, and the warnings need the interpreter's
      // lock, which the work does not hold.
      notes = fitted.getInput().confidenceNotes;
      result.emplace(fitted);
    } catch (...) {
      throw refusalOfFailure(parameters.pdbFile);
    }
  });
  // Comes after run(), so a fit that failed or was interrupted warns of nothing; a warning made an
  // error drops the result.
  warnAll(notes);
  return std::move(*result);
}

FitResult fitFile(const py::object& path, const py::object& maxDegree, const py::object& model,
                  const py::object& chains, const py::object& split, const py::object& minPlddt,
                  const py::object& maxSegmentLength, const py::object& forcePlddt) {
  Arguments arguments("fit_file");
  const std::string file = arguments.path(path, "path");
  Parameters parameters = parametersForFile(arguments, maxDegree, model, chains, split, minPlddt,
                                            maxSegmentLength, forcePlddt);
  // Set before the fit starts: ofFile() gets the path through the parameters, and the result takes
  // its name from it.
  parameters.pdbFile = file;
  return watchedFit(parameters, [&] { return TraceFit::ofFile(parameters); });
}

// The structure as gemmi writes a PDB file of it. gemmi before 0.6 writes
// its headers and its coordinates apart, each with the crystal's cell.
std::string pdbTextOf(const py::object& structure) {
  if (py::hasattr(structure, "make_pdb_string")) {
    return structure.attr("make_pdb_string")().cast<std::string>();
  }
  const std::string headers = structure.attr("make_pdb_headers")().cast<std::string>();
  std::string coordinates = structure.attr("make_minimal_pdb")().cast<std::string>();
  // The headers are searched at the start and after a line break, so the word inside a line does
  // not count as the record.
  const bool cellTwice =
      startsWith(coordinates, "CRYST1") &&
      (startsWith(headers, "CRYST1") || headers.find("\nCRYST1") != std::string::npos);
  // Drops the first line of the coordinates, the second CRYST1 record. Without a line break find()
  // gives npos, npos + 1 is 0 and nothing is erased.
  if (cellTwice) coordinates.erase(0, coordinates.find('\n') + 1);
  return headers + coordinates;
}

// The structure as gemmi writes a PDBx/mmCIF file of it, with the column
// that tells ATOM from HETATM rows (which gemmi leaves out by default).
std::string mmcifTextOf(const py::module_& gemmi, const py::object& structure) {
  py::object groups = gemmi.attr("MmcifOutputGroups")(true);
  groups.attr("group_pdb") = true;
  return structure.attr("make_mmcif_document")(groups).attr("as_string")().cast<std::string>();
}

// gemmi writes the structure in the format it was read from (PDB or
// PDBx/mmCIF), and the text is read as a file of that format would be, under
// the structure's name.
FitResult fitStructure(const py::object& structure, const py::object& maxDegree,
                       const py::object& model, const py::object& chains, const py::object& split,
                       const py::object& minPlddt, const py::object& maxSegmentLength,
                       const py::object& forcePlddt) {
  Arguments arguments("fit_structure");
  py::module_ gemmi;
  // Where gemmi cannot be imported the argument cannot be one of its structures, so the caller
  // hears of a wrong type, not of a missing module. The code below counts on wrongType() not
  // returning.
  try {
    gemmi = py::module_::import("gemmi");
  } catch (const py::error_already_set&) {
    arguments.wrongType(structure, "structure", "gemmi.Structure");
  }
  if (!py::isinstance(structure, gemmi.attr("Structure"))) {
    arguments.wrongType(structure, "structure", "gemmi.Structure");
  }
  Parameters parameters = parametersForFile(arguments, maxDegree, model, chains, split, minPlddt,
                                            maxSegmentLength, forcePlddt);
  // Serves as the path would: the result's name is made from it, and refusalOfFailure() is given
  // it when the fit fails.
  parameters.pdbFile = structure.attr("name").cast<std::string>();
  // Only Mmcif selects the mmCIF text; a structure of any other input format is written as PDB.
  const bool mmcif = structure.attr("input_format").equal(gemmi.attr("CoorFormat").attr("Mmcif"));
  // The text is made here, under the interpreter's lock, because gemmi is called through Python;
  // the work then reads only this C++ stream, which lives until watchedFit() returns.
  std::istringstream input(mmcif ? mmcifTextOf(gemmi, structure) : pdbTextOf(structure));
  return watchedFit(parameters, [&] { return TraceFit::ofStream(parameters, input); });
}

// The frames fitted on the threads, each thread taking the next frame left;
// the results in the order of the frames. The first frame refused (in frame
// order) refuses the whole call, naming the frame.
std::vector<FitResult> fitMany(const py::object& frames, const py::object& threadCount,
                               const py::object& maxDegree, const py::object& chains,
                               const py::object& residues, const py::object& names,
                               const py::object& split, const py::object& maxSegmentLength) {
  Arguments arguments("fit_many");
  // Arguments are checked before the first frame is drawn, so a bad option does not use up a
  // generator.
  py::iterable given = arguments.iterable(frames, "frames");
  const long long threads = arguments.integer(threadCount, "threads");
  Parameters parameters = parametersFor(arguments, maxDegree, split, maxSegmentLength);
  AtomLabels labels(arguments, chains, residues, names);
  if (threads < 1) refuse("threads is " + std::to_string(threads) + "; at least 1 is needed");
  std::vector<std::vector<TraceResidue>> traces;
  // Every frame is converted before any fit starts, because the fitting threads may not touch
  // Python objects; all traces are thus in memory at once.
  for (py::handle frame : given) {
    try {
      traces.push_back(traceOf(frame, labels));
    } catch (const Refusal& refusal) {
      // The frame that failed was not stored, so the size is its index: with frames 0 and 1
      // stored, the next is reported as frame 2. Other exceptions pass without the prefix.
      throw Refusal(refusal.kind(),
                    "frame " + std::to_string(traces.size()) + ": " + refusal.reason());
    }
  }
  // One slot per frame, sized before the threads start: each fit writes its own slot, so no lock
  // is needed and nothing moves in memory.
  std::vector<std::optional<FitResult>> results(traces.size());
  std::vector<std::exception_ptr> failures(traces.size());
  size_t atoms = 0;
  // The sum over the frames decides on watching, so 100 frames of 50 atoms, 5000 in all, are
  // watched though each is small.
  for (const std::vector<TraceResidue>& trace : traces) atoms += trace.size();
  SignalWatch watch;
  parameters.stopRequested = watch.stopRequested();
  watch.run(
      [&] {
        failures = runOnThreads(traces.size(), threads, [&](size_t k) {
          results[k].emplace(TraceFit::ofTrace(parameters, std::move(traces[k])));
        });
      },
      atoms);
  // Goes by frame index, not by the time of failure, so the frame named does not depend on which
  // thread was faster. An interrupt never gets here, because run() has then thrown the handler's
  // exception.
  for (size_t k = 0; k < failures.size(); k++) {
    if (!failures[k]) continue;
    try {
      std::rethrow_exception(failures[k]);
    } catch (const Refusal& refusal) {
      throw Refusal(refusal.kind(), "frame " + std::to_string(k) + ": " + refusal.reason());
    }
  }
  std::vector<FitResult> fitted;
  fitted.reserve(results.size());
  for (std::optional<FitResult>& result : results) fitted.push_back(std::move(*result));
  return fitted;
}

std::optional<int> indentOf(const py::object& indent) {
  Arguments arguments("to_json");
  // None leads to the compact form; for a number, the check of the range comes before the
  // narrowing to int. A value out of range raises a plain ValueError, not tracefit.Error.
  if (indent.is_none()) return std::nullopt;
  const long long spaces = arguments.integer(indent, "indent");
  if (spaces < 0 || spaces > 1000) {
    throw py::value_error("to_json() argument 'indent' is " + std::to_string(spaces) +
                          "; from 0 to 1000 spaces, or None");
  }
  return static_cast<int>(spaces);
}

// The report inside an iframe, its page given whole as the srcdoc attribute
// (so that its scripts and styles stay apart from the notebook's) and
// sandboxed to run its scripts only.
std::string inlineReport(const FitResult& result) {
  // The page stands inside a double-quoted attribute, so it has to be escaped: its first quote
  // would otherwise end the attribute. The browser undoes the escapes when it reads srcdoc.
  return "<iframe title=\"tracefit report\" sandbox=\"allow-scripts\" "
         "style=\"width: 100%; height: 900px; border: 1px solid #ccc;\" srcdoc=\"" +
         HtmlReport::escapedText(result.toHtml()) + "\"></iframe>";
}

// Pickle's protocols 0 and 1 would make the result through object's own
// constructor, which cannot make one (and ended the interpreter); 2 and
// later restore it from its state.
py::object reducedForPickle(const py::object& result, const py::object& protocol) {
  const long long version = Arguments("__reduce_ex__").integer(protocol, "protocol");
  if (version < 2) {
    throw py::type_error("tracefit.Result pickles with protocol 2 or later, not " +
                         std::to_string(version));
  }
  // Calls object's own method by name, as the result's __reduce_ex__ is this very function and
  // would recurse. That method collects the state through the __getstate__ that py::pickle
  // defines.
  return py::module_::import("builtins").attr("object").attr("__reduce_ex__")(result, protocol);
}

// `key` serves twice: as the name of the Python property and as the key looked up in the document.
struct Figure {
  const char* key;
  const char* doc;
};

// Each key has to stand at the top of the document and among the checks of ResultState's
// isDocument(), or a restored result could fail when read. The document's segments count is absent
// because `segments` names the list of dicts; it is bound as segment_count.
const Figure FIGURES[] = {
    {"max_degree", "The highest degree of curve tried (1, 2 or 3)."},
    {"split", "True when every gap-free piece of the trace was fitted on its own."},
    {"residues", "The number of C-alpha atoms of the trace."},
    {"null_bits", "The message length in bits of the trace under the null model."},
    {"null_bits_per_residue", "null_bits per residue."},
    {"total_bits", "The message length in bits of the trace as the segments state it."},
    {"bits_per_residue", "total_bits per residue."},
    {"cpu_seconds", "The processor time of the fit in seconds."},
};

const char* const MODULE_DOC =
    "Segmentation of protein C-alpha traces into Bezier curves by minimum message length.\n\n"
    "fit() takes an (N, 3) array of positions in Angstrom, fit_file() a PDB or PDBx/mmCIF\n"
    "file, fit_structure() a gemmi.Structure, fit_many() a list of arrays (frames of a\n"
    "trajectory) on several threads. Each returns Result objects whose to_dict() is the JSON\n"
    "output of the command line; a refused input raises tracefit.Error. Ctrl-C interrupts\n"
    "a fit within a moment (KeyboardInterrupt).";

// Each docstring starts with the function's signature in the form that
// inspect.signature() and help() read.
const char* const FIT_DOC =
    "fit(coordinates, max_degree=3, *, chains=None, residues=None, names=None, split=False, "
    "max_segment_length=30)\n"
    "--\n\n"
    "Fits the trace given as an (N, 3) array of C-alpha positions in Angstrom, each\n"
    "coordinate finite and within 1e8 of the origin (as a structure file holds them).\n\n"
    "chains, residues and names label the atoms in the result (one str for all or one\n"
    "value per atom; by default chain \"\", residues numbered from 1, name UNK). A residue\n"
    "is an int or a str such as \"52\" or \"52A\": a whole number from -2147483648 to\n"
    "2147483647 and at most one letter after it, its insertion code.\n\n"
    "max_segment_length (3-1000), as --max-segment-length: the most residues of one\n"
    "curve segment; a helix longer than it is cut.";

// Python reads the text up to the "--" line as the signature. The defaults in it are written by
// hand, so a change to a py::arg default below has to be repeated here, CLASSIC_SEGMENT_LENGTH,
// shown as 30, included.
const char* const FIT_FILE_DOC =
    "fit_file(path, max_degree=3, model=None, chains=None, split=False, min_plddt=None, "
    "max_segment_length=30, *, force_plddt=False)\n"
    "--\n\n"
    "Reads a PDB or PDBx/mmCIF file (gzip too) as the command line does and fits the\n"
    "trace of its default model, or of the model (serial number) and chains named.\n\n"
    "min_plddt (0-100), as --min-plddt: residues of a predicted model whose confidence\n"
    "(the file's _ma_qa_metric_local pLDDT, else the C-alpha B-factor) is below it are\n"
    "left out and cut the trace, which is fitted piece by piece; the result lists them\n"
    "under left_out. Each of these readings comes with a UserWarning: B-factors of a\n"
    "file that states an experimental method, or that run above 100, are no pLDDT and\n"
    "the trace is left whole; confidences of at most 1 are a 0-1 scale, held to\n"
    "min_plddt / 100; a min_plddt of at most 1 over confidences up to 100 is applied as\n"
    "given. force_plddt=True, as --force-plddt, reads the B-factors as pLDDT even where\n"
    "the file states an experimental method or they run above 100 (it needs min_plddt).\n"
    "max_segment_length as in fit().";

// The star before force_plddt matches py::kw_only() in the binding; the two have to stay at the
// same place.
const char* const FIT_STRUCTURE_DOC =
    "fit_structure(structure, max_degree=3, model=None, chains=None, split=False, "
    "min_plddt=None, max_segment_length=30, *, force_plddt=False)\n"
    "--\n\n"
    "Fits the trace of a gemmi.Structure as fit_file() fits the file it was read from:\n"
    "its default model, or the model (serial number) and chains named. The result names\n"
    "the structure's name as its path. min_plddt and force_plddt as in fit_file(), read\n"
    "from the C-alpha atoms' B-factors (gemmi's structure keeps no pLDDT table).";

const char* const FIT_MANY_DOC =
    "fit_many(frames, threads=1, max_degree=3, *, chains=None, residues=None, names=None, "
    "split=False, max_segment_length=30)\n"
    "--\n\n"
    "Fits every (N, 3) array of the list (or any iterable, or a (frames, N, 3) array) as\n"
    "fit() does, on the given number of threads; the results in the order of the frames.";

}  // namespace

PYBIND11_MODULE(_tracefit, module) {
  // Restores pybind11's former options when it goes out of scope, so it has to live through the
  // definitions below.
  py::options options;
  // pybind11 would otherwise put its own signature ahead of each docstring, and Python would no
  // longer find the handwritten one at the start.
  options.disable_function_signatures();
  module.doc() = MODULE_DOC;
  module.attr("__version__") = TRACEFIT_VERSION;

  // Static because the translator below uses it long after this function returns; pybind11 takes
  // the translator as a plain function pointer, so it cannot capture. As a subclass of ValueError
  // it is also caught by handlers for that.
  static py::exception<Refusal> error(module, "Error", PyExc_ValueError);
  error.attr("__module__") = "tracefit";
  error.doc() =
      "A refused input (a file that cannot be read or fitted, a model or chain it lacks, a\n"
      "trace too short or not finite): the message is the reason alone, as the command\n"
      "line states it.";
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      // An exception other than a Refusal leaves this function again, which tells pybind11 to try
      // its next translator.
      if (failure) std::rethrow_exception(failure);
    } catch (const Refusal& refusal) {
      error(refusal.reason().c_str());
    }
  });

  py::class_<FitResult> result(
      module, "Result",
      "The result of one fit: its figures, segments and per-atom arrays, "
      "its JSON output and its HTML report.\n\n"
      "Results compare equal when they hold the same fit, and pickle (protocol 2 or "
      "later); a damaged saved result raises ValueError.");
  // pickle stores a class by module and name, so loading a result looks up tracefit.Result; the
  // package has to expose it there.
  result.attr("__module__") = "tracefit";
  // The list and array properties are built anew on each access, so a loop should keep one in a
  // variable, and changes to them do not reach the result.
  result
      .def("to_dict", &FitResult::toDict,
           "to_dict(self)\n--\n\n"
           "The JSON output of the same run, parsed: equal to json.load of NAME.json.")
      .def(
          "to_json",
          [](const FitResult& fitted, const py::object& indent) {
            return fitted.toJson(indentOf(indent));
          },
          py::arg("indent") = 1,
          "to_json(self, indent=1)\n--\n\n"
          "The text of the JSON output: with indent 1, the command line's NAME.json; with\n"
          "indent=None, compact on one line (no spaces, no line break).")
      .def("to_html", &FitResult::toHtml,
           "to_html(self)\n--\n\n"
           "The interactive report, the self-contained page the command line writes as\n"
           "NAME.html with --outputs html.")
      .def("_repr_html_", &inlineReport,
           "_repr_html_(self)\n--\n\n"
           "The report inline, for notebooks: the page of to_html() in a sandboxed iframe.")
      .def_property_readonly("segments", &FitResult::segments,
                             "One dict per segment: number, piece, start, end, residues, degree, "
                             "bits and control_points, an array of (degree + 1, 3).")
      .def_property_readonly("deviations", &FitResult::deviations,
                             "Distance of every atom to its segment's curve (NaN: not fitted).")
      .def_property_readonly("segment_numbers", &FitResult::segmentNumbers,
                             "Number of every atom's segment (0: none).")
      .def_property_readonly("coordinates", &FitResult::coordinates,
                             "The C-alpha positions fitted, an (N, 3) array.")
      .def_property_readonly("chains", &FitResult::chains,
                             "The chain of every atom, an array of str aligned with coordinates.")
      .def_property_readonly("residue_numbers", &FitResult::residueNumbers,
                             "The residue sequence number of every atom, an array of int64.")
      .def_property_readonly("insertion_codes", &FitResult::insertionCodes,
                             "The insertion code of every atom's residue (\"\" for none), an "
                             "array of str.")
      .def_property_readonly("residue_names", &FitResult::residueNames,
                             "The residue name of every atom, an array of str.")
      .def_property_readonly(
          "segment_count", [](const FitResult& fitted) { return fitted.figure("segments"); },
          "The number of segments (the JSON output's segments).")
      .def("__repr__", &FitResult::summary)
      .def(py::self == py::self)
      .def("__reduce_ex__", &reducedForPickle, py::arg("protocol"),
           "__reduce_ex__(self, protocol)\n--\n\n"
           "For pickle, with protocol 2 or later; 0 and 1 raise TypeError.")
      .def(py::pickle([](const FitResult& fitted) { return py::bytes(fitted.state()); },
                      [](const py::bytes& state) {
                        // The state travels as bytes on both sides, since CBOR is not valid text
                        // in general. A refused state becomes a plain ValueError with the reason,
                        // not tracefit.Error.
                        try {
                          return FitResult::fromState(state.cast<std::string>());
                        } catch (const std::invalid_argument& damaged) {
                          throw py::value_error(damaged.what());
                        }
                      }));
  for (const Figure& figure : FIGURES) {
    // Copied into each getter, which outlives the loop.
    const std::string key = figure.key;
    result.def_property_readonly(
        figure.key, [key](const FitResult& fitted) { return fitted.figure(key); }, figure.doc);
  }

  // Taken as py::object, the arguments reach Arguments unconverted, so wrong types are refused
  // there and not by pybind11.
  module.def(
      "fit",
      [](const py::object& coordinates, const py::object& maxDegree, const py::object& chains,
         const py::object& residues, const py::object& names, const py::object& split,
         const py::object& maxSegmentLength) {
        return fitArray(coordinates, maxDegree, chains, residues, names, split, maxSegmentLength);
      },
      py::arg("coordinates"), py::arg("max_degree") = 3, py::kw_only(),
      py::arg("chains") = py::none(), py::arg("residues") = py::none(),
      py::arg("names") = py::none(), py::arg("split") = false,
      py::arg("max_segment_length") = FitOptions::CLASSIC_SEGMENT_LENGTH, FIT_DOC);
  // The py::arg entries are matched to fitFile()'s parameters by position: they are all
  // py::object, so two swapped names would compile and pass values to the wrong options.
  module.def("fit_file", &fitFile, py::arg("path"), py::arg("max_degree") = 3,
             py::arg("model") = py::none(), py::arg("chains") = py::none(),
             py::arg("split") = false, py::arg("min_plddt") = py::none(),
             py::arg("max_segment_length") = FitOptions::CLASSIC_SEGMENT_LENGTH, py::kw_only(),
             py::arg("force_plddt") = false, FIT_FILE_DOC);
  module.def("fit_structure", &fitStructure, py::arg("structure"), py::arg("max_degree") = 3,
             py::arg("model") = py::none(), py::arg("chains") = py::none(),
             py::arg("split") = false, py::arg("min_plddt") = py::none(),
             py::arg("max_segment_length") = FitOptions::CLASSIC_SEGMENT_LENGTH, py::kw_only(),
             py::arg("force_plddt") = false, FIT_STRUCTURE_DOC);
  module.def("fit_many", &fitMany, py::arg("frames"), py::arg("threads") = 1,
             py::arg("max_degree") = 3, py::kw_only(), py::arg("chains") = py::none(),
             py::arg("residues") = py::none(), py::arg("names") = py::none(),
             py::arg("split") = false,
             py::arg("max_segment_length") = FitOptions::CLASSIC_SEGMENT_LENGTH, FIT_MANY_DOC);
}
