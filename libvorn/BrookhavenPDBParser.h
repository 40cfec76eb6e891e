#ifndef TRACEFIT_LIBVORN_BROOKHAVENPDBPARSER_H
#define TRACEFIT_LIBVORN_BROOKHAVENPDBPARSER_H

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvorn/ProteinStructure.h"
#include "libvorn/Selector.h"
#include "libvorn/StructureParser.h"

namespace vorn {

// Reads a structure file in the PDB format, plain or gzip-compressed (told
// by its first bytes, whatever its name), into a new ProteinStructure.
// Under the standard residue rule it keeps models, chains, residues and
// atoms of ATOM records of three-letter residues and of HETATM records of
// selenomethionine; under the polymer rule also the amino acids of other
// records (PolymerChain), each in its place in its chain: a hetero residue
// before its chain's TER record belongs to the chain, one after it does
// not. Besides atoms it keeps the identifier from HEADER, the title and the
// helices and strands; every other known record is skipped. Failures are
// ParserErrors naming the file (or the unknown record name) and the
// zero-based line. A record name the format does not define fails the
// reading unless unknown records are to be skipped; even then a line that
// is not printable text (NUL bytes, control characters) fails it, since
// only a file that is no structure file at all holds such lines.
class BrookhavenPDBParser final : public StructureParser {
 public:
  BrookhavenPDBParser();

  using StructureParser::getStructure;
  std::unique_ptr<ProteinStructure> getStructure(std::string path,
                                                 const Selector& selector) const override;
  // The same for text held by a stream, plain or gzip-compressed (told by
  // its first bytes); the name without its extension is the identifier
  // unless a HEADER gives one. Failures name the name.
  std::unique_ptr<ProteinStructure> getStructure(std::istream& input, const std::string& name,
                                                 const Selector& selector) const override;

  // The code of a (trimmed) record name, or -1 for a name not in the table.
  int parseRecord(std::string record) const;

  // The lines of records the format does not define that the last reading
  // passed over, and the first of their names, each once.
  struct SkippedRecords {
    static constexpr size_t NAMES_KEPT = 3;
    size_t lines = 0;
    std::vector<std::string> names;
    // Whether more names were met than are kept.
    bool moreNames = false;
  };

  // Whether lines of records the format does not define (USER lines of
  // hydrogen-adding tools, a score table after the atoms) are passed over
  // rather than refused; false unless set.
  void setSkipUnknownRecords(bool skip) { _skip_unknown_records = skip; }
  const SkippedRecords& getSkippedRecords() const { return _skipped_records; }

 private:
  // The state of one reading: the structure being built, the open model,
  // chain and residue, and the line counter.
  class Reading;

  std::map<std::string, int> _translate_records;
  bool _skip_unknown_records = false;
  mutable SkippedRecords _skipped_records;
};

}  // namespace vorn

#endif
