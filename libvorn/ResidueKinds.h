#ifndef TRACEFIT_LIBVORN_RESIDUEKINDS_H
#define TRACEFIT_LIBVORN_RESIDUEKINDS_H

#include <string>

namespace vorn {

// What a table of common residues says of a residue name.
enum class TabulatedKind {
  // An amino acid: standard, modified, D- or N-methylated.
  AMINO_ACID,
  // Known and no amino acid: water, ion, nucleotide, sugar, buffer, ligand.
  OTHER,
  // Not in the table.
  UNKNOWN,
};

// The kind gemmi's table of common residues gives the name.
TabulatedKind tabulatedKind(const std::string& name);

// Whether a chemical component type of mmCIF (_chem_comp.type) names an
// amino acid linked into a peptide: "L-PEPTIDE LINKING", "D-peptide
// linking", "PEPTIDE LINKING", in any case.
bool isPeptideLinking(const std::string& type);

}  // namespace vorn

#endif
