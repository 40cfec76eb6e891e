#ifndef TRACEFIT_PYTHON_ARGUMENTS_H
#define TRACEFIT_PYTHON_ARGUMENTS_H

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

// The arguments of the module's functions, checked as Python's own
// functions check theirs: a value of the wrong type raises TypeError naming
// the function and the parameter ("fit_file() argument 'chains' must be
// ..."), while a value of the right type that cannot be fitted is a
// refusal, as on the command line.
class Arguments {
 public:
  explicit Arguments(const char* function) : function(function) {}

  // An int (or an integer of numpy); bool is refused, it is a flag.
  long long integer(const pybind11::handle& given, const char* name) const;
  std::optional<long> optionalInteger(const pybind11::handle& given, const char* name) const;
  // None, or an int or float (numpy's too); bool is refused, it is a flag.
  std::optional<double> optionalNumber(const pybind11::handle& given, const char* name) const;
  // True or False (numpy's too).
  bool flag(const pybind11::handle& given, const char* name) const;
  // A str or os.PathLike naming a file; one holding a NUL byte raises
  // ValueError, as open() does.
  std::string path(const pybind11::handle& given, const char* name) const;
  // None (every chain), one str, or an iterable of str.
  std::vector<std::string> chainNames(const pybind11::handle& given, const char* name) const;
  // None, one str for every atom, or a sequence of one value per atom: the
  // labels of fit() and fit_many(), whose length the fit checks.
  const pybind11::handle& labels(const pybind11::handle& given, const char* name) const;
  // Anything that can be iterated over.
  pybind11::iterable iterable(const pybind11::handle& given, const char* name) const;

  // Raises TypeError: "FUNCTION() argument 'NAME' must be EXPECTED, not TYPE".
  [[noreturn]] void wrongType(const pybind11::handle& given, const char* name,
                              const std::string& expected) const;

 private:
  const char* function;
};

#endif
