/*
 * Expands the chain, residue and name labels given from Python into one string per atom. The
 * constructor checks only the outer type of each argument and holds on to it; the conversion waits
 * until the number of atoms is known and runs through labelsFor, with a default and a converter
 * for each kind. Chains and names accept the text of any value, while residues must pass a check
 * of form and range.
 */
#include "python/AtomLabels.h"

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "libvorn/Printable.h"
#include "support/Refusal.h"

namespace py = pybind11;

namespace {

[[noreturn]] void refuse(const std::string& reason) { throw Refusal(RefusalKind::REQUEST, reason); }

// One label per atom: the default of each, the one str repeated, or each
// value of the sequence converted.
std::vector<std::string> labelsFor(const py::object& given, size_t atoms, const char* what,
                                   const std::function<std::string(size_t)>& byDefault,
                                   const std::function<std::string(py::handle, size_t)>& convert) {
  std::vector<std::string> labels;
  labels.reserve(atoms);
  if (given.is_none()) {
    for (size_t k = 0; k < atoms; k++) labels.push_back(byDefault(k));
  } else if (py::isinstance<py::str>(given)) {
    // A single str is converted once, as atom 0, and then copied, so a refusal names atom 0.
    // Without atoms it is not converted at all.
    if (atoms > 0) labels.assign(atoms, convert(given, 0));
  } else {
    // The length is compared before any value is converted, so a wrong count is reported ahead of
    // a bad value.
    if (py::len(given) != atoms) {
      refuse(std::string(what) + " give one value per atom: " + std::to_string(atoms) +
             " are needed");
    }
    // The number of labels so far is the index of the value being converted: the third value is
    // converted as atom 2.
    for (py::handle value : given) labels.push_back(convert(value, labels.size()));
  }
  return labels;
}

// Uses Python's str(), so the number 3 becomes "3" and a None inside a sequence becomes "None".
std::string anyText(py::handle value, size_t) { return py::str(value).cast<std::string>(); }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

[[noreturn]] void refuseResidue(size_t atom, const std::string& given) {
  refuse("the residue of atom " + std::to_string(atom) + " is " + given +
         "; a residue is a whole number from " + std::to_string(AtomLabels::FIRST_NUMBER) + " to " +
         std::to_string(AtomLabels::LAST_NUMBER) +
         ", with at most one letter after it as its insertion code");
}

}  // namespace

// The Python objects are held by references of their own, but arguments is kept as a plain C++
// reference and must outlive this object.
AtomLabels::AtomLabels(const Arguments& arguments, const py::object& chains,
                       const py::object& residues, const py::object& names)
    : arguments(arguments),
      chains(py::reinterpret_borrow<py::object>(arguments.labels(chains, "chains"))),
      residues(py::reinterpret_borrow<py::object>(arguments.labels(residues, "residues"))),
      names(py::reinterpret_borrow<py::object>(arguments.labels(names, "names"))) {}

std::vector<std::string> AtomLabels::chainsOf(size_t atoms) const {
  return labelsFor(
      chains, atoms, "chains", [](size_t) { return std::string(); }, anyText);
}

std::vector<std::string> AtomLabels::namesOf(size_t atoms) const {
  return labelsFor(
      names, atoms, "names", [](size_t) { return std::string("UNK"); }, anyText);
}

std::vector<std::string> AtomLabels::residuesOf(size_t atoms) const {
  // Without residues the atoms are numbered from 1, so three atoms get "1", "2" and "3".
  return labelsFor(
      residues, atoms, "residues", [](size_t k) { return std::to_string(k + 1); },
      [this](py::handle value, size_t atom) { return residueOf(value, atom); });
}

std::string AtomLabels::residueOf(const py::handle& value, size_t atom) const {
  if (py::isinstance<py::str>(value)) return residueOfText(value.cast<std::string>(), atom);
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
    arguments.wrongType(value, "residues", "str, a sequence of int or str, or None");
  }
  return residueOfNumber(value, atom);
}

// An integer of any size (numpy's too), whose text is shown when refused.
std::string AtomLabels::residueOfNumber(const py::handle& value, size_t atom) const {
  py::int_ number = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
  if (!number) throw py::error_already_set();
  int overflow = 0;
  // An integer too large for long long sets overflow instead of raising, so 10**30 gets the same
  // refusal as any other number out of range.
  const long long whole = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
  if (whole == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow != 0 || whole < FIRST_NUMBER || whole > LAST_NUMBER) {
    refuseResidue(atom, py::str(number).cast<std::string>());
  }
  return std::to_string(whole);
}

// The sign and digits, kept as written ("+7", "007"), and the letter after
// them.
std::string AtomLabels::residueOfText(const std::string& text, size_t atom) const {
  const std::string shown = "\"" + vorn::printable(text) + "\"";
  // From here digits is the index just past the sign and digits, and first is where the digits
  // start. For "-12A" first is 1, digits ends at 3 and one character is left as the code.
  size_t digits = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  const size_t first = digits;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') digits++;
  const size_t code = text.size() - digits;
  // Refuses a text without digits ("A", "-"), with more than one character after them ("12AB"), or
  // with one that is no ASCII letter ("12 ").
  if (digits == first || code > 1 || (code == 1 && !isLetter(text.back()))) {
    refuseResidue(atom, shown);
  }
  // strtoll sets errno on overflow but does not clear it on success, so an earlier error must be
  // wiped first.
  errno = 0;
  const long long whole = std::strtoll(text.substr(0, digits).c_str(), nullptr, 10);
  if (errno == ERANGE || whole < FIRST_NUMBER || whole > LAST_NUMBER) refuseResidue(atom, shown);
  return text;
}
