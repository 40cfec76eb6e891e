#ifndef TRACEFIT_RESULTS_IDENTIFIER_H
#define TRACEFIT_RESULTS_IDENTIFIER_H

#include <string>

// Names one atom of the structure the way its file does: atom name, residue
// identifier (number with any insertion code) and chain identifier.
class Identifier {
 public:
  Identifier(const std::string& atom, const std::string& residue, const std::string& chain);

  std::string getAtomID() const;
  std::string getResidueID() const;
  std::string getChainID() const;

 private:
  std::string atomID;
  std::string residueID;
  std::string chainID;
};

#endif
