#ifndef TRACEFIT_LIBVORN_MMCIFPARSER_H
#define TRACEFIT_LIBVORN_MMCIFPARSER_H

#include <istream>
#include <memory>
#include <string>

#include "libvorn/ProteinStructure.h"
#include "libvorn/Selector.h"
#include "libvorn/StructureParser.h"

namespace vorn {

// Reads a structure file in the PDBx/mmCIF format, plain or gzip-compressed
// (told by its content, not its name), into a new ProteinStructure that
// holds what the PDB reader would keep of the same entry: under the standard
// residue rule the atoms of ATOM rows of three-letter residues and of HETATM
// rows of selenomethionine; under the polymer rule also the amino acids of
// other rows that belong to a polymer (a label_seq_id), known as such by a
// residue table, by a _chem_comp.type of "... PEPTIDE LINKING", or by their
// backbone (PolymerChain). Atoms are grouped into models by
// pdbx_PDB_model_num (in file order; the first is the default model),
// chains by auth_asym_id, residues by auth_seq_id and pdbx_PDB_ins_code,
// named by auth_comp_id and auth_atom_id (the label_ columns where the
// auth_ ones are missing). The first alternate location read of an atom is
// its position; later ones become its alternates. A predicted model's
// per-residue pLDDT in ModelCIF's _ma_qa_metric_local becomes its residue's
// stated confidence. Failures are ParserErrors
// naming the file, with the zero-based line where the syntax tells it.
class MmcifParser final : public StructureParser {
 public:
  MmcifParser() = default;

  using StructureParser::getStructure;
  std::unique_ptr<ProteinStructure> getStructure(std::string path,
                                                 const Selector& selector) const override;
  // The same for the text a stream holds, plain or gzip-compressed (told by
  // its content); the name stands for the file in messages.
  std::unique_ptr<ProteinStructure> getStructure(std::istream& input, const std::string& name,
                                                 const Selector& selector) const override;

 private:
  // The state of one reading: the tree being built and the open chain and
  // residue of each model.
  class Reading;
};

}  // namespace vorn

#endif
