#include "python/FitResult.h"

#include <limits>
#include <sstream>
#include <utility>

namespace py = pybind11;
using nlohmann::ordered_json;

py::object toPython(const ordered_json& value) {
  switch (value.type()) {
    case ordered_json::value_t::null: return py::none();
    case ordered_json::value_t::boolean: return py::bool_(value.get<bool>());
    case ordered_json::value_t::number_integer: return py::int_(value.get<long long>());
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

FitResult::FitResult(TraceFit fit) : fit(std::move(fit)), document(this->fit.document()) {}

py::object FitResult::toDict() const { return toPython(document); }

std::string FitResult::toJson(int indent) const { return document.dump(indent) + "\n"; }

py::object FitResult::figure(const std::string& key) const { return toPython(document.at(key)); }

py::list FitResult::segments() const {
  py::list list;
  for (const ordered_json& piece : document.at("pieces")) {
    for (const ordered_json& segment : piece.at("segments")) {
      const ordered_json& points = segment.at("control_points");
      py::array_t<double> controlPoints({static_cast<py::ssize_t>(points.size()), py::ssize_t{3}});
      auto view = controlPoints.mutable_unchecked<2>();
      for (size_t k = 0; k < points.size(); k++) {
        for (size_t axis = 0; axis < 3; axis++) view(k, axis) = points[k][axis].get<double>();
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
  py::array_t<T> values(static_cast<py::ssize_t>(trace.size()));
  auto view = values.template mutable_unchecked<1>();
  for (size_t k = 0; k < trace.size(); k++) {
    const ordered_json& value = trace[k].at(key);
    view(k) = value.is_null() ? missing : value.get<T>();
  }
  return values;
}

}  // namespace

py::array_t<double> FitResult::deviations() const {
  return traceColumn(document.at("trace"), "deviation", std::numeric_limits<double>::quiet_NaN());
}

py::array_t<int> FitResult::segmentNumbers() const {
  return traceColumn(document.at("trace"), "segment", 0);
}

py::array_t<double> FitResult::coordinates() const {
  const std::vector<TraceResidue>& trace = fit.getTrace();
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

std::string FitResult::summary() const {
  std::ostringstream text;
  text << "<tracefit.Result: " << document.at("segments").get<int>() << " segments, "
       << document.at("residues").get<int>() << " residues, "
       << document.at("bits_per_residue").get<double>() << " bits per residue>";
  return text.str();
}
