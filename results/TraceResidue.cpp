/*
 * Flattens a structure into a list of trace residues, in the order of the walk over its atoms.
 * Each atom gives one entry, whose chain and identifier come from its parents in the tree and
 * whose identifier is split into number and insertion code. The confidence is set right after the
 * entry is made, so the NaN of the constructor does not stay in a list built here.
 */
#include "results/TraceResidue.h"

#include <limits>
#include <optional>

namespace {

// The reader joins the sequence number and the insertion code into one
// identifier ("52A", "-3"); the code is whatever follows the sign and digits.
size_t numberLength(const std::string& identifier) {
  // "-3" gives 2, "52A" gives 2, and an identifier without a leading sign or digit gives 0, which
  // leaves all of it to the insertion code.
  size_t length = 0;
  if (length < identifier.size() && (identifier[0] == '-' || identifier[0] == '+')) length++;
  while (length < identifier.size() && identifier[length] >= '0' && identifier[length] <= '9')
    length++;
  return length;
}

}  // namespace

TraceResidue::TraceResidue(const std::string& chain, const std::string& residueIdentifier,
                           const std::string& name, const vorn::Point<double>& position)
    : chain(chain),
      number(residueIdentifier.substr(0, numberLength(residueIdentifier))),
      insertionCode(residueIdentifier.substr(numberLength(residueIdentifier))),
      name(name),
      position(position),
      confidence(std::numeric_limits<double>::quiet_NaN()) {}

std::vector<TraceResidue> TraceResidue::listOf(const vorn::ProteinStructure& structure) {
  std::vector<TraceResidue> trace;
  trace.reserve(structure.getNumberOfAtoms());
  forEachTraceAtom(structure, [&trace](const vorn::Atom& atom) {
    const vorn::Residue* residue = atom.getParent();
    trace.emplace_back(residue->getParent()->getIdentifier(), residue->getIdentifier(),
                       residue->getName(), atom.point<double>());
    // The residue's own entry wins over the B-factor. The source is kept beside the value because
    // a B-factor column need not hold a confidence.
    const std::optional<float> stated = residue->getStatedConfidence();
    if (stated) {
      trace.back().setConfidence(*stated, ConfidenceSource::TABLE);
    } else {
      trace.back().setConfidence(atom.getTemperatureFactor(), ConfidenceSource::B_FACTOR);
    }
  });
  return trace;
}
