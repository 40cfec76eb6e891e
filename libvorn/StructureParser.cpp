/*
 * Holds what the structure file readers share: the residue tables, filled once per object, and the
 * path from a file name to a derived reader. The path-only reading adds a default selector and
 * calls the derived reading by path. readFile() clears the last reading's results, checks the file
 * and hands an open stream to the derived stream reading, to which noteChainSeen() and the table
 * lookups are offered.
 */
#include "libvorn/StructureParser.h"

#include <boost/filesystem.hpp>
#include <fstream>

#include "libvorn/DefaultSelector.h"
#include "libvorn/exceptions/ParserError.h"

namespace vorn {

namespace {

struct ResidueEntry {
  const char* name;
  char code;
  const char* long_name;
};

// The ambiguity codes (ASX, GLX, XLE) and XAA carry no long name.
// Selenomethionine keeps 'X': it is not counted as a methionine.
const ResidueEntry RESIDUE_TABLE[] = {
    {"ALA", 'A', "Alanine"},
    {"ARG", 'R', "Arginine"},
    {"ASN", 'N', "Asparagine"},
    {"ASP", 'D', "Aspartic acid"},
    {"ASX", 'B', ""},
    {"CYS", 'C', "Cysteine"},
    {"GLU", 'E', "Glutamic acid"},
    {"GLN", 'Q', "Glutamine"},
    {"GLX", 'Z', ""},
    {"GLY", 'G', "Glycine"},
    {"HIS", 'H', "Histidine"},
    {"ILE", 'I', "Isoleucine"},
    {"LEU", 'L', "Leucine"},
    {"LYS", 'K', "Lysine"},
    {"MET", 'M', "Methionine"},
    {"PHE", 'F', "Phenylalanine"},
    {"PRO", 'P', "Proline"},
    {"SER", 'S', "Serine"},
    {"THR", 'T', "Threonine"},
    {"SEC", 'U', "Selenocysteine"},
    {"TRP", 'W', "Tryptophan"},
    {"TYR", 'Y', "Tyrosine"},
    {"XAA", 'X', ""},
    {"VAL", 'V', "Valine"},
    {"XLE", 'J', ""},
    {"PYL", 'O', "Pyrrolysine"},
    {"MSE", 'X', "Selenomethionine"},
};

}  // namespace

StructureParser::StructureParser() {
  for (const ResidueEntry& entry : RESIDUE_TABLE) {
    // Assignment lets a later entry replace an earlier one of the same name.
    _single_letter_code[entry.name] = entry.code;
    _long_name[entry.name] = entry.long_name;
  }
}

StructureParser::~StructureParser() = default;

std::unique_ptr<ProteinStructure> StructureParser::getStructure(std::string path) const {
  return getStructure(path, DefaultSelector());
}

std::unique_ptr<std::map<const char*, std::string>> StructureParser::getMeta(
    std::string path) const {
  return std::make_unique<std::map<const char*, std::string>>(
      std::map<const char*, std::string>{{"FILENAME", path}});
}

std::unique_ptr<ProteinStructure> StructureParser::readFile(const std::string& path,
                                                            const Selector& selector,
                                                            const char* notRegular) const {
  // Cleared before the checks, so a path that is refused does not leave the previous structure's
  // results behind.
  _polymer_only.clear();
  _chains_seen.clear();
  _experimental_method.clear();
  namespace fs = boost::filesystem;
  const fs::path file = fs::absolute(path);
  // Existence is tested first because a missing path is not a regular file either and would get
  // the wrong complaint. Messages keep the path as given, not the absolute one.
  if (!fs::exists(file)) throw ParserError("File does not exist", path, 0);
  if (!fs::is_regular_file(file)) throw ParserError(notRegular, path, 0);
  if (fs::file_size(file) == 0) throw ParserError("File is empty", path, 0);
  // Binary mode keeps the bytes unchanged, which compressed content needs.
  std::ifstream stream(file.string(), std::ios::in | std::ios::binary);
  if (!stream) throw ParserError("Failed to open file", path, 0);
  return getStructure(stream, path, selector);
}

// For atoms of chains A, A, B, A the second A stops at the last-entry check, the final A is found
// by the scan, and the list stays A, B.
void StructureParser::noteChainSeen(const std::string& chain) const {
  if (!_chains_seen.empty() && _chains_seen.back() == chain) return;
  for (const std::string& seen : _chains_seen) {
    if (seen == chain) return;
  }
  _chains_seen.push_back(chain);
}

// The match is exact and case-sensitive: "ala" gives 'X', as "MSE" does, so 'X' alone does not
// prove a name unknown.
char StructureParser::singleLetterCode(const std::string& residue_name) const {
  auto entry = _single_letter_code.find(residue_name);
  return entry == _single_letter_code.end() ? 'X' : entry->second;
}

std::string StructureParser::longName(const std::string& residue_name) const {
  auto entry = _long_name.find(residue_name);
  return entry == _long_name.end() ? "" : entry->second;
}

}  // namespace vorn
