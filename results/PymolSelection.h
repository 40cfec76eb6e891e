#ifndef TRACEFIT_RESULTS_PYMOLSELECTION_H
#define TRACEFIT_RESULTS_PYMOLSELECTION_H

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "results/Identifier.h"

// Writes the PyMOL selection of a stretch of the trace, and tells which text
// taken from the input may stand in a PyMOL command script.
//
// PyMOL reads "resi a-b" by residue number alone: insertion codes at either
// end are ignored, so the range takes every residue whose number lies in it,
// and a range whose first number is the larger selects nothing. A range is
// therefore written only when it takes exactly the residues of the stretch;
// otherwise the residues are listed one by one ("resi 52A+52B+53").
class PymolSelection {
 public:
  // The residue identifiers of each chain, in model order.
  using ChainResidues = std::map<std::string, std::vector<std::string>>;

  explicit PymolSelection(const ChainResidues& chainResidues);

  // The selection of the residues that a stretch runs through, from the
  // chain and residue identifiers of its C-alpha atoms in trace order: within
  // one chain "chain A and resi 12-20"; across chains one parenthesised part
  // per chain touched, joined with " or ".
  std::string ofStretch(const std::vector<Identifier>& trace) const;

  // A structure name that PyMOL reads as one file name in "load".
  static bool isSafeName(const std::string& name);
  // A chain identifier that PyMOL reads back from a PDB file: blank or one
  // letter or digit (PyMOL reads a single chain column); from an mmCIF file,
  // blank or letters and digits of any number.
  static bool isSafeChain(const std::string& chain, bool mmcif = false);
  // A residue identifier that fits the residue columns of a PDB file and
  // PyMOL reads back: an optional minus sign and at most four characters of
  // number (any number of them in an mmCIF file), then an optional
  // upper-case insertion code.
  static bool isSafeResidue(const std::string& residue, bool mmcif = false);

  // "chain A", or "chain ''" for a blank identifier.
  static std::string chainTerm(const std::string& chain);
  // A minus sign would read as a range separator: "-2" becomes "\-2".
  static std::string residueTerm(const std::string& residue);

 private:
  std::string ofChainPart(const std::string& chain, const std::string& first,
                          const std::string& last) const;
  std::vector<std::string> residuesBetween(const std::string& chain, const std::string& first,
                                           const std::string& last) const;
  bool rangeIsExact(const std::string& chain, const std::vector<std::string>& residues) const;

  // One chain's residues with what the lookups of every stretch need, so
  // that a selection costs the length of its stretch, not of its chain.
  // Identifiers are unique within a chain.
  struct ChainIndex {
    std::vector<std::string> residues;                  // model order
    std::unordered_map<std::string, size_t> positions;  // of each identifier
    std::vector<long> numbers;                          // sorted, of those that have one
  };

  std::map<std::string, ChainIndex> chains;
};

#endif
