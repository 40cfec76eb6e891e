/*
 * Holds a finished fit and turns it into Python objects, text and bytes. Figures, segments,
 * deviations and segment numbers are read from the JSON document, while coordinates and labels
 * come from the trace vector; entry k of the document's trace and element k of the vector are the
 * same atom. A fit enters through the public constructor, a saved state through fromState(), which
 * has ResultState check the bytes before anything is read. Both end in the private constructor, so
 * the accessors work alike on either.
 */
#include "python/FitResult.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "python/ResultState.h"
#include "results/HtmlReport.h"
#include "support/Refusal.h"
#include "support/StructureName.h"

namespace py = pybind11;
using nlohmann::ordered_json;

// Recurses into arrays and objects and builds new Python objects on the way, so the interpreter's
// lock must be held. Key order is kept, since ordered_json and Python's dict both hold insertion
// order.
py::object toPython(const ordered_json& value) {
  switch (value.type()) {
    case ordered_json::value_t::null: return py::none();
    case ordered_json::value_t::boolean: return py::bool_(value.get<bool>());
    case ordered_json::value_t::number_integer: return py::int_(value.get<long long>());
    // Kept apart from the signed case: 18446744073709551615 read as long long would come out as
    // -1.
    case ordered_json::value_t::number_unsigned: return py::int_(value.get<unsigned long long>());
    case ordered_json::value_t::number_float: return py::float_(value.get<double>());
    case ordered_json::value_t::string: return py::str(value.get_ref<const std::string&>());
    case ordered_json::value_t::array: {
      py::list list;
      for (const ordered_json& item : value) list.append(toPython(item));
      return std::move(list);
    }
    case ordered_json::value_t::object: {
      py::dict dict;
      for (const auto& [key, item] : value.items()) dict[py::str(key)] = toPython(item);
      return std::move(dict);
    }
    default:
      // Binary values and the parser's "discarded" marker never occur in a
      // result document.
      return py::none();
  }
}

// Makes no Python object, because the module calls it inside the work that runs without the
// interpreter's lock.
FitResult::FitResult(const TraceFit& fit)
    : FitResult(fit.document(), fit.getTrace(), extractName(fit.getParameters().pdbFile),
                fit.getSecondaryStructure()) {}

FitResult::FitResult(ordered_json document, std::vector<TraceResidue> trace, std::string name,
                     std::vector<vorn::SecondaryStructureRange> secondaryStructure)
    : document(std::move(document)),
      trace(std::move(trace)),
      name(std::move(name)),
      secondaryStructure(std::move(secondaryStructure)) {}

namespace {

// Writes five strings in the order that rangeOf() and ResultState's isRange() count on: a helix
// from A 5 to A 12 becomes ["helix", "A", "5", "A", "12"].
ordered_json rangeState(const vorn::SecondaryStructureRange& range) {
  const bool helix = range.kind == vorn::SecondaryStructureRange::Kind::HELIX;
  return ordered_json::array({helix ? "helix" : "strand", range.firstChain, range.firstResidue,
                              range.lastChain, range.lastResidue});
}

vorn::SecondaryStructureRange rangeOf(const ordered_json& saved) {
  using Kind = vorn::SecondaryStructureRange::Kind;
  return {saved.at(0).get<std::string>() == "helix" ? Kind::HELIX : Kind::STRAND,
          saved.at(1).get<std::string>(), saved.at(2).get<std::string>(),
          saved.at(3).get<std::string>(), saved.at(4).get<std::string>()};
}

bool sameRange(const vorn::SecondaryStructureRange& a, const vorn::SecondaryStructureRange& b) {
  return a.kind == b.kind && a.firstChain == b.firstChain && a.firstResidue == b.firstResidue &&
         a.lastChain == b.lastChain && a.lastResidue == b.lastResidue;
}

bool sameResidue(const TraceResidue& a, const TraceResidue& b) {
  const vorn::Point<double>& p = a.getPosition();
  const vorn::Point<double>& q = b.getPosition();
  return a.getChain() == b.getChain() && a.getNumber() == b.getNumber() &&
         a.getInsertionCode() == b.getInsertionCode() && a.getName() == b.getName() &&
         p.x() == q.x() && p.y() == q.y() && p.z() == q.z();
}

}  // namespace

// Saves the positions but no separate labels: chain, number, insertion code and name already stand
// in the document's trace, from which fromState() takes them.
std::string FitResult::state() const {
  ordered_json positions = ordered_json::array();
  for (const TraceResidue& residue : trace) {
    const vorn::Point<double>& p = residue.getPosition();
    positions.push_back({p.x(), p.y(), p.z()});
  }
  ordered_json ranges = ordered_json::array();
  for (const vorn::SecondaryStructureRange& range : secondaryStructure) {
    ranges.push_back(rangeState(range));
  }
  // These four keys are the ones isContent() demands and fromState() reads, so a change here has
  // to be made there too.
  return ResultState::sealed({{"document", document},
                              {"name", name},
                              {"coordinates", std::move(positions)},
                              {"secondary_structure", std::move(ranges)}});
}

// The content has the shape ResultState checks, so every value read here
// is there and of its type.
FitResult FitResult::fromState(const std::string& state) {
  const ordered_json saved = ResultState::opened(state);
  const ordered_json& labels = saved.at("document").at("trace");
  const ordered_json& positions = saved.at("coordinates");
  std::vector<TraceResidue> trace;
  trace.reserve(labels.size());
  for (size_t k = 0; k < labels.size(); k++) {
    const ordered_json& atom = labels.at(k);
    // In range because opened() accepts only a document whose trace is as long as the coordinates.
    const ordered_json& p = positions.at(k);
    // Joins number and insertion code to the single label that the constructor takes: "52" and "A"
    // give "52A".
    trace.emplace_back(
        atom.at("chain").get<std::string>(),
        atom.at("number").get<std::string>() + atom.at("icode").get<std::string>(),
        atom.at("name").get<std::string>(),
        vorn::Point<double>(p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>()));
  }
  std::vector<vorn::SecondaryStructureRange> ranges;
  for (const ordered_json& range : saved.at("secondary_structure")) {
    ranges.push_back(rangeOf(range));
  }
  return FitResult(saved.at("document"), std::move(trace), saved.at("name").get<std::string>(),
                   std::move(ranges));
}

bool FitResult::operator==(const FitResult& other) const {
  // The sizes are compared first because the loops below index both results by the same k. The
  // document includes cpu_seconds, so two runs on one input are equal only if that figure agrees
  // as well.
  if (document != other.document || name != other.name || trace.size() != other.trace.size() ||
      secondaryStructure.size() != other.secondaryStructure.size()) {
    return false;
  }
  for (size_t k = 0; k < trace.size(); k++) {
    if (!sameResidue(trace[k], other.trace[k])) return false;
  }
  for (size_t k = 0; k < secondaryStructure.size(); k++) {
    if (!sameRange(secondaryStructure[k], other.secondaryStructure[k])) return false;
  }
  return true;
}

// Each call builds a new tree, so a caller who changes the dict leaves the result as it was.
py::object FitResult::toDict() const { return toPython(document); }

// A label that is not UTF-8 is written with U+FFFD, as the command line
// writes it.
std::string FitResult::toJson(std::optional<int> indent) const {
  constexpr auto replace = ordered_json::error_handler_t::replace;
  // A negative indent selects the compact form; an indent of 0 is not compact, as it still breaks
  // lines.
  if (!indent) return document.dump(-1, ' ', false, replace);
  return document.dump(*indent, ' ', false, replace) + "\n";
}

std::string FitResult::toHtml() const {
  std::ostringstream page;
  HtmlReport(document, name, trace, secondaryStructure).write(page);
  return page.str();
}

// Throws for a key the document lacks. The keys the module passes are among those isDocument()
// checks, so a restored result has them too.
py::object FitResult::figure(const std::string& key) const { return toPython(document.at(key)); }

py::list FitResult::segments() const {
  py::list list;
  // Flattens pieces and segments into one list in document order; the piece's number goes into
  // each dict because the nesting is lost.
  for (const ordered_json& piece : document.at("pieces")) {
    for (const ordered_json& segment : piece.at("segments")) {
      const ordered_json& points = segment.at("control_points");
      py::array_t<double> controlPoints({static_cast<py::ssize_t>(points.size()), py::ssize_t{3}});
      auto view = controlPoints.mutable_unchecked<2>();
      for (size_t k = 0; k < points.size(); k++) {
        for (size_t axis = 0; axis < 3; axis++) view(k, axis) = points.at(k).at(axis).get<double>();
      }
      py::dict entry;
      entry["number"] = segment.at("number").get<int>();
      entry["piece"] = piece.at("number").get<int>();
      entry["start"] = toPython(segment.at("start"));
      entry["end"] = toPython(segment.at("end"));
      entry["residues"] = segment.at("residues").get<int>();
      entry["degree"] = segment.at("degree").get<int>();
      entry["bits"] = segment.at("bits").get<double>();
      entry["control_points"] = controlPoints;
      list.append(entry);
    }
  }
  return list;
}

namespace {

// One field of every trace entry as an array, `missing` where the field is
// null (an atom of a piece that was not fitted).
template <typename T>
py::array_t<T> traceColumn(const ordered_json& trace, const char* key, T missing) {
  // T follows from `missing`: NaN gives a double array, 0 an int array.
  py::array_t<T> values(static_cast<py::ssize_t>(trace.size()));
  auto view = values.template mutable_unchecked<1>();
  for (size_t k = 0; k < trace.size(); k++) {
    const ordered_json& value = trace[k].at(key);
    // The null test has to come first, since get() throws on null: 1.5, null, 0.2 becomes 1.5,
    // NaN, 0.2 for the deviations.
    view(k) = value.is_null() ? missing : value.get<T>();
  }
  return values;
}

// One label of every atom as a numpy array of str.
template <typename Label>
py::array labelColumn(const std::vector<TraceResidue>& trace, Label label) {
  // Goes through a Python list so that numpy can size the strings by the longest label; the
  // explicit dtype keeps an empty trace an array of str, where numpy would otherwise choose
  // float64.
  py::list labels;
  for (const TraceResidue& residue : trace) labels.append(py::str(label(residue)));
  return py::module_::import("numpy").attr("array")(labels, py::arg("dtype") = "str");
}

// The sign and digits as a number, or false when they are none or too many.
bool wholeNumber(const std::string& text, long long& value) {
  // The index of the first character that is no sign, hence the number of leading signs: "-5"
  // gives 1 and passes, "--5" gives 2 and "+" gives npos, both refused.
  const size_t digits = text.find_first_not_of("+-");
  if (text.empty() || digits == std::string::npos || digits > 1) return false;
  // strtoll() sets errno on overflow but does not clear it, so a value left by an earlier call
  // would look like a failure.
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  // Refuses 9223372036854775808, which overflows, and "12x", where parsing stops at the x.
  return errno == 0 && *end == '\0';
}

}  // namespace

py::array_t<double> FitResult::deviations() const {
  return traceColumn(document.at("trace"), "deviation", std::numeric_limits<double>::quiet_NaN());
}

py::array_t<int> FitResult::segmentNumbers() const {
  return traceColumn(document.at("trace"), "segment", 0);
}

py::array_t<double> FitResult::coordinates() const {
  py::array_t<double> positions({static_cast<py::ssize_t>(trace.size()), py::ssize_t{3}});
  auto view = positions.mutable_unchecked<2>();
  for (size_t k = 0; k < trace.size(); k++) {
    const vorn::Point<double>& point = trace[k].getPosition();
    view(k, 0) = point.x();
    view(k, 1) = point.y();
    view(k, 2) = point.z();
  }
  return positions;
}

py::array FitResult::chains() const {
  return labelColumn(trace, [](const TraceResidue& residue) { return residue.getChain(); });
}

py::array FitResult::insertionCodes() const {
  return labelColumn(trace, [](const TraceResidue& residue) { return residue.getInsertionCode(); });
}

py::array FitResult::residueNames() const {
  return labelColumn(trace, [](const TraceResidue& residue) { return residue.getName(); });
}

py::array_t<long long> FitResult::residueNumbers() const {
  py::array_t<long long> numbers(static_cast<py::ssize_t>(trace.size()));
  auto view = numbers.mutable_unchecked<1>();
  for (size_t k = 0; k < trace.size(); k++) {
    long long value = 0;
    if (!wholeNumber(trace[k].getNumber(), value)) {
      throw Refusal(RefusalKind::UNFIT, "atom " + std::to_string(k) + " has the residue number \"" +
                                            trace[k].getNumber() +
                                            "\", which is not a whole number of 64 bits");
    }
    view(k) = value;
  }
  return numbers;
}

std::string FitResult::summary() const {
  std::ostringstream text;
  // The stream's default precision writes six significant digits, so 3.14159265 appears as
  // 3.14159.
  text << "<tracefit.Result: " << document.at("segments").get<int>() << " segments, "
       << document.at("residues").get<int>() << " residues, "
       << document.at("bits_per_residue").get<double>() << " bits per residue>";
  return text.str();
}
