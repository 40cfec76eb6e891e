#ifndef TRACEFIT_LIBVORN_SECONDARYSTRUCTURERANGE_H
#define TRACEFIT_LIBVORN_SECONDARYSTRUCTURERANGE_H

#include <string>

namespace vorn {

// One helix or strand as the file's authors assigned it (PDB HELIX and
// SHEET records, mmCIF _struct_conf and _struct_sheet_range): its kind and
// its first and last residue, each named by chain and residue identifier
// (sequence number and insertion code joined, as the tree names residues).
// Kept as text: the reader does not check that the residues exist.
struct SecondaryStructureRange {
  enum class Kind { HELIX, STRAND };

  Kind kind;
  std::string firstChain;
  std::string firstResidue;
  std::string lastChain;
  std::string lastResidue;
};

}  // namespace vorn

#endif
