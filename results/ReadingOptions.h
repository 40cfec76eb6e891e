#ifndef TRACEFIT_RESULTS_READINGOPTIONS_H
#define TRACEFIT_RESULTS_READINGOPTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "libvorn/ResidueRule.h"

// What a run reads: which file, which model and chains of it, which
// residues, and which of them are confident enough to keep. The results
// state all of it beside the figures.
struct ReadingOptions {
  std::string pdbFile;
  // The serial number of the model to fit; the default model when empty.
  std::optional<long> model;
  // The chains of that model to fit, in the order given; all when empty.
  std::vector<std::string> chains;
  // The residues the readers take: the standard rule unless --residues
  // polymer.
  vorn::ResidueRule residueRule = vorn::ResidueRule::STANDARD;
  // Residues whose confidence (pLDDT) is below this are left out of the
  // trace, which is cut there; a run with it fits piece by piece (split).
  std::optional<double> minPlddt;
  // The confidence column read as pLDDT even where the file does not look
  // like a predicted model (an experimental method, B-factors above 100),
  // which otherwise keeps every residue.
  bool forcePlddt = false;
  // Lines of PDB records the format does not define (USER lines, a score
  // table after the atoms) passed over with a note, as other readers do,
  // rather than refused; the classic run refuses them.
  bool skipUnknownRecords = false;
  // A path naming a pipe or a device (a FIFO, /dev/stdin, a process
  // substitution), and "-" for standard input, read once into memory; the
  // classic run refuses anything but a regular file.
  bool readsStreams = false;

  // Whether the run chose its model or chains, which its results then state.
  bool choosesModelOrChains() const { return model || !chains.empty(); }
};

#endif
