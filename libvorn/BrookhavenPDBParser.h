#ifndef TRACEFIT_LIBVORN_BROOKHAVENPDBPARSER_H
#define TRACEFIT_LIBVORN_BROOKHAVENPDBPARSER_H

#include <map>
#include <string>

#include "libvorn/ProteinStructure.h"
#include "libvorn/Selector.h"
#include "libvorn/StructureParser.h"

namespace vorn {

// Reads a structure file in the PDB format, plain or gzip-compressed (by a
// name ending in ".gz"), into a new ProteinStructure. Keeps models, chains,
// residues and atoms of ATOM records (and of HETATM records of
// selenomethionine), the identifier from HEADER and the title; every other
// known record is skipped. Failures are ParserErrors naming the file (or
// the unknown record name) and the zero-based line.
class BrookhavenPDBParser final : public StructureParser {
 public:
  BrookhavenPDBParser();

  ProteinStructure* getStructure(std::string path) const override;
  // The selector decides, while the file is read, what enters the tree;
  // the returned tree itself carries no selection.
  ProteinStructure* getStructure(std::string path, const Selector& selector) const override;
  // A single entry "FILENAME" -> path; the reader does not use it.
  std::map<const char*, std::string>* getMeta(std::string path) const override;

  // The code of a (trimmed) record name, or -1 for a name not in the table.
  int parseRecord(std::string record) const;

 private:
  // The state of one reading: the structure being built, the open model,
  // chain and residue, and the line counter.
  class Reading;

  std::map<std::string, int> _translate_records;
};

}  // namespace vorn

#endif
