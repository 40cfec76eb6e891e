#ifndef TRACEFIT_LIBVORN_STRUCTUREPARSER_H
#define TRACEFIT_LIBVORN_STRUCTUREPARSER_H

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/ProteinStructure.h"
#include "libvorn/ResidueRule.h"
#include "libvorn/Selector.h"

namespace vorn {

// Base of the structure file readers: the reading interface and the residue
// tables that name the residues a reader builds.
class StructureParser {
 public:
  StructureParser();

  // The structure of the file at the path, every atom of it.
  std::unique_ptr<ProteinStructure> getStructure(std::string path) const;
  // The selector decides, while the file is read, what enters the tree;
  // the returned tree itself carries no selection.
  virtual std::unique_ptr<ProteinStructure> getStructure(std::string path,
                                                         const Selector& selector) const = 0;
  // A single entry "FILENAME" -> path; no reader uses it.
  std::unique_ptr<std::map<const char*, std::string>> getMeta(std::string path) const;
  // The structure of the text the stream holds, read to its end; the name
  // stands for the file in messages and wherever a reader takes anything from
  // a file's name.
  virtual std::unique_ptr<ProteinStructure> getStructure(std::istream& input,
                                                         const std::string& name,
                                                         const Selector& selector) const = 0;

  // The residues the readings that follow take; STANDARD unless set.
  void setResidueRule(ResidueRule rule) { _residue_rule = rule; }
  ResidueRule getResidueRule() const { return _residue_rule; }

  // The residues of the last structure read that the polymer rule takes and
  // the standard rule leaves out, in file order: part of the tree under the
  // polymer rule, left out under the standard rule. Each reading replaces
  // the list, so a reader is not shared between threads that read.
  const std::vector<ResidueLabel>& getPolymerOnlyResidues() const { return _polymer_only; }

  // The chain identifiers of every atom record or row of the last structure
  // read, of any model, residue or rule, each once in order of first sight:
  // a chain of waters, ligands or nucleotides alone is among them though the
  // tree holds none of it.
  const std::vector<std::string>& getChainsSeen() const { return _chains_seen; }

  // The experimental methods the last structure read states (PDB EXPDTA,
  // PDBx/mmCIF _exptl.method), as written and joined by "; "; empty when it
  // states none, as a predicted model mostly does.
  const std::string& getExperimentalMethod() const { return _experimental_method; }

 protected:
  // Readers are never destroyed through this base, so the destructor is not
  // virtual; being protected, it cannot be misused that way.
  ~StructureParser();

  // The file at the path, once found to be a regular file that is not
  // empty, read as the stream reading reads it; `notRegular` is the
  // complaint about a path that names anything else.
  std::unique_ptr<ProteinStructure> readFile(const std::string& path, const Selector& selector,
                                             const char* notRegular) const;

  // A name missing from the tables (UNK, ligands, nucleotides) reads as an
  // unknown residue: code 'X' and no long name.
  char singleLetterCode(const std::string& residue_name) const;
  std::string longName(const std::string& residue_name) const;

  std::map<std::string, char> _single_letter_code;
  std::map<std::string, std::string> _long_name;
  ResidueRule _residue_rule = ResidueRule::STANDARD;
  mutable std::vector<ResidueLabel> _polymer_only;
  mutable std::vector<std::string> _chains_seen;
  mutable std::string _experimental_method;

  // Adds the identifier to getChainsSeen() if it is new. Readers call it at
  // every atom, so the last identifier is checked first.
  void noteChainSeen(const std::string& chain) const;
};

}  // namespace vorn

#endif
