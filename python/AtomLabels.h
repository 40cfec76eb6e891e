#ifndef TRACEFIT_PYTHON_ATOMLABELS_H
#define TRACEFIT_PYTHON_ATOMLABELS_H

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

#include "python/Arguments.h"

// The labels of the atoms given to fit() and fit_many(), once for all
// frames: chains, residues and names, each None (the default labels), one
// str for every atom, or a sequence of one value per atom.
//
// A residue is an int, or a str of an optionally signed number and at most
// one letter after it, its insertion code ("52", "-3", "52A"). Its number
// lies in FIRST_NUMBER .. LAST_NUMBER: wider than the PDB format's four
// columns (-999 .. 9999), so that mmCIF numbering past 9999 is kept, and
// within the 32 bits that mmCIF readers hold a sequence number in. Any
// other type raises TypeError; a value of the right type that is no such
// residue is refused naming the atom.
class AtomLabels {
 public:
  static constexpr long long FIRST_NUMBER = -2147483648LL;
  static constexpr long long LAST_NUMBER = 2147483647LL;

  AtomLabels(const Arguments& arguments, const pybind11::object& chains,
             const pybind11::object& residues, const pybind11::object& names);

  // The labels of `atoms` atoms; refuses a sequence of another length.
  std::vector<std::string> chainsOf(size_t atoms) const;
  std::vector<std::string> residuesOf(size_t atoms) const;
  std::vector<std::string> namesOf(size_t atoms) const;

 private:
  // The residue identifier a value states, as the readers join them.
  std::string residueOf(const pybind11::handle& value, size_t atom) const;
  std::string residueOfNumber(const pybind11::handle& value, size_t atom) const;
  std::string residueOfText(const std::string& text, size_t atom) const;

  const Arguments& arguments;
  pybind11::object chains;
  pybind11::object residues;
  pybind11::object names;
};

#endif
