#ifndef TRACEFIT_LIBVORN_STRUCTUREPARSER_H
#define TRACEFIT_LIBVORN_STRUCTUREPARSER_H

#include <map>
#include <string>

#include "libvorn/ProteinStructure.h"
#include "libvorn/Selector.h"

namespace vorn {

// Base of the structure file readers: the reading interface and the residue
// tables that name the residues a reader builds.
class StructureParser {
 public:
  StructureParser();

  // A newly allocated structure, owned by the caller.
  virtual ProteinStructure* getStructure(std::string path) const = 0;
  virtual ProteinStructure* getStructure(std::string path, const Selector& selector) const = 0;
  // A newly allocated map, owned by the caller.
  virtual std::map<const char*, std::string>* getMeta(std::string path) const = 0;

 protected:
  // Readers are never destroyed through this base, so the destructor is not
  // virtual; being protected, it cannot be misused that way.
  ~StructureParser();

  // A name missing from the tables (UNK, ligands, nucleotides) reads as an
  // unknown residue: code 'X' and no long name.
  char singleLetterCode(const std::string& residue_name) const;
  std::string longName(const std::string& residue_name) const;

  std::map<std::string, char> _single_letter_code;
  std::map<std::string, std::string> _long_name;
};

}  // namespace vorn

#endif
