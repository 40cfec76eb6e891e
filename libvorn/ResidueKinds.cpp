// gemmi's residue table is a small header of its own; the long-compiling
// CIF parser stays in MmcifParser.cpp.
#include "libvorn/ResidueKinds.h"

#include <cctype>
#include <gemmi/resinfo.hpp>

namespace vorn {

TabulatedKind tabulatedKind(const std::string& name) {
  // Residue names are ASCII; the table's lookup shifts each character as a
  // signed number, which a byte above 127 would make negative.
  for (char c : name) {
    if (static_cast<unsigned char>(c) > 127) return TabulatedKind::UNKNOWN;
  }
  const gemmi::ResidueInfo info = gemmi::find_tabulated_residue(name);
  if (!info.found()) return TabulatedKind::UNKNOWN;
  return info.is_amino_acid() ? TabulatedKind::AMINO_ACID : TabulatedKind::OTHER;
}

bool isPeptideLinking(const std::string& type) {
  std::string upper;
  upper.reserve(type.size());
  for (char c : type) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("PEPTIDE LINKING") != std::string::npos;
}

}  // namespace vorn
