#ifndef TRACEFIT_LIBVORN_RESIDUERULE_H
#define TRACEFIT_LIBVORN_RESIDUERULE_H

#include <string>

namespace vorn {

// Which residues of a structure file the readers take into the tree.
enum class ResidueRule {
  // ATOM records of residues with three-letter names and HETATM records of
  // selenomethionine: what the tool has always read.
  STANDARD,
  // Besides those, every amino-acid residue of a protein chain that has a
  // C-alpha atom, ATOM or HETATM: modified residues and D-amino acids
  // included; waters, ions, ligands and nucleotides left out (see
  // PolymerChain).
  POLYMER,
};

// A residue that the polymer rule takes and the standard rule leaves out,
// named as messages name residues: model, chain and residue identifiers as
// the tree holds them, and the residue's name.
struct ResidueLabel {
  std::string model;
  std::string chain;
  std::string number;
  std::string name;

  bool operator==(const ResidueLabel& other) const {
    return model == other.model && chain == other.chain && number == other.number &&
           name == other.name;
  }
};

}  // namespace vorn

#endif
