#include "libvorn/StructureParser.h"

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
    _single_letter_code[entry.name] = entry.code;
    _long_name[entry.name] = entry.long_name;
  }
}

StructureParser::~StructureParser() = default;

void StructureParser::noteChainSeen(const std::string& chain) const {
  if (!_chains_seen.empty() && _chains_seen.back() == chain) return;
  for (const std::string& seen : _chains_seen) {
    if (seen == chain) return;
  }
  _chains_seen.push_back(chain);
}

char StructureParser::singleLetterCode(const std::string& residue_name) const {
  auto entry = _single_letter_code.find(residue_name);
  return entry == _single_letter_code.end() ? 'X' : entry->second;
}

std::string StructureParser::longName(const std::string& residue_name) const {
  auto entry = _long_name.find(residue_name);
  return entry == _long_name.end() ? "" : entry->second;
}

}  // namespace vorn
