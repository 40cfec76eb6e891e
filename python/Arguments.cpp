/*
 * Turns values handed over from Python into C++ ones. The converters test the type before they
 * convert, and refusals of a type meet in wrongType, which throws and never returns. Errors that
 * Python itself raises during a conversion are passed on unchanged. Everything here touches Python
 * objects, so the caller must hold the interpreter lock.
 */
#include "python/Arguments.h"

namespace py = pybind11;

namespace {

// The bare class name without its module, as Python's own messages show it.
std::string typeName(const py::handle& value) {
  return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

bool isNumpyBool(const py::handle& value) {
  // numpy is imported only when a value could be one of its scalars.
  if (typeName(value) != "bool_") return false;
  return value.get_type().is(py::module_::import("numpy").attr("bool_"));
}

}  // namespace

void Arguments::wrongType(const py::handle& given, const char* name,
                          const std::string& expected) const {
  throw py::type_error(std::string(function) + "() argument '" + name + "' must be " + expected +
                       ", not " + typeName(given));
}

long long Arguments::integer(const py::handle& given, const char* name) const {
  // Python's bool is a subclass of int and would pass the index test, so it is excluded first.
  if (PyBool_Check(given.ptr()) || !PyIndex_Check(given.ptr())) wrongType(given, name, "int");
  // PyNumber_Index returns a new reference, which the steal takes over, or null with a Python
  // error set.
  py::int_ value = py::reinterpret_steal<py::int_>(PyNumber_Index(given.ptr()));
  if (!value) throw py::error_already_set();
  const long long number = PyLong_AsLongLong(value.ptr());
  // -1 is both a valid value and the error signal, so only a pending Python error tells them
  // apart: -1 is returned as given, while 2**63 raises OverflowError.
  if (number == -1 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

std::optional<long> Arguments::optionalInteger(const py::handle& given, const char* name) const {
  if (given.is_none()) return std::nullopt;
  // The test of integer is repeated here so that the message says "int or None" instead of "int".
  if (PyBool_Check(given.ptr()) || !PyIndex_Check(given.ptr())) {
    wrongType(given, name, "int or None");
  }
  return static_cast<long>(integer(given, name));
}

std::optional<double> Arguments::optionalNumber(const py::handle& given, const char* name) const {
  if (given.is_none()) return std::nullopt;
  // Objects with __float__ are taken as well, so a Decimal passes, but a str such as "1.5" has no
  // such method and is refused.
  if (PyBool_Check(given.ptr()) || isNumpyBool(given) ||
      (!PyFloat_Check(given.ptr()) && !PyIndex_Check(given.ptr()) &&
       !py::hasattr(given, "__float__"))) {
    wrongType(given, name, "float, int or None");
  }
  const double number = PyFloat_AsDouble(given.ptr());
  if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

bool Arguments::flag(const py::handle& given, const char* name) const {
  if (!PyBool_Check(given.ptr()) && !isNumpyBool(given)) wrongType(given, name, "bool");
  return PyObject_IsTrue(given.ptr()) == 1;
}

std::string Arguments::path(const py::handle& given, const char* name) const {
  const char* expected = "str or os.PathLike";
  if (!py::isinstance<py::str>(given) && !py::hasattr(given, "__fspath__")) {
    wrongType(given, name, expected);
  }
  py::object path = py::module_::import("os").attr("fspath")(given);
  // The __fspath__ method may also return bytes; these are refused here, and the message then
  // names bytes rather than the type of the object given.
  if (!py::isinstance<py::str>(path)) wrongType(path, name, expected);
  std::string file = path.cast<std::string>();
  // The system would open the path cut at its first NUL, another file.
  if (file.find('\0') != std::string::npos) {
    throw py::value_error(std::string(function) + "() argument '" + name +
                          "' has an embedded null byte");
  }
  return file;
}

std::vector<std::string> Arguments::chainNames(const py::handle& given, const char* name) const {
  const char* expected = "str, an iterable of str or None";
  if (given.is_none()) return {};
  // Tested before the iterable case, since a str is itself iterable and "AB" would otherwise
  // become the two chains "A" and "B".
  if (py::isinstance<py::str>(given)) return {given.cast<std::string>()};
  if (!py::isinstance<py::iterable>(given)) wrongType(given, name, expected);
  std::vector<std::string> chains;
  for (py::handle chain : given) {
    // The message names the type of the offending element, so ["A", 3] is reported as "not int".
    if (!py::isinstance<py::str>(chain)) wrongType(chain, name, expected);
    chains.push_back(chain.cast<std::string>());
  }
  return chains;
}

// Checks the outer type only and hands back the same reference, so the caller's object must
// outlive its use. A generator is refused, having no length to compare with the atoms.
const py::handle& Arguments::labels(const py::handle& given, const char* name) const {
  if (!given.is_none() && !py::isinstance<py::str>(given) && !py::isinstance<py::sequence>(given)) {
    wrongType(given, name, "str, a sequence or None");
  }
  return given;
}

py::iterable Arguments::iterable(const py::handle& given, const char* name) const {
  if (!py::isinstance<py::iterable>(given)) wrongType(given, name, "an iterable");
  // Takes a reference of its own; the elements are left unchecked.
  return py::reinterpret_borrow<py::iterable>(given);
}
