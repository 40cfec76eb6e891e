#ifndef TRACEFIT_RESULTS_TRACERESIDUE_H
#define TRACEFIT_RESULTS_TRACERESIDUE_H

#include <string>
#include <vector>

#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/Model.h"
#include "libvorn/Point.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"

// Calls visit for every atom the structure shows, in tree order (the order
// of getAtoms): the trace the fit takes. The one walk over the trace atoms.
template <class Visit>
void forEachTraceAtom(const vorn::ProteinStructure& structure, Visit visit) {
  for (const vorn::Model& model : structure) {
    for (const vorn::Chain& chain : model) {
      for (const vorn::Residue& residue : chain) {
        for (const vorn::Atom& atom : residue) visit(atom);
      }
    }
  }
}

// One C-alpha atom of the trace, named as its file names it, with its
// position as read and the confidence its file gives it.
class TraceResidue {
 public:
  TraceResidue(const std::string& chain, const std::string& residueIdentifier,
               const std::string& name, const vorn::Point<double>& position);

  // Where a residue's confidence comes from: the residue's own entry in a
  // predicted model's quality table, or its C-alpha atom's B-factor
  // column, where predicted models also write it.
  enum class ConfidenceSource { TABLE, B_FACTOR };

  // The atoms the structure shows, in tree order: the trace the fit takes.
  static std::vector<TraceResidue> listOf(const vorn::ProteinStructure& structure);

  const std::string& getChain() const { return chain; }
  // The residue sequence number as written (sign and digits) and the
  // insertion code after it, empty when there is none.
  const std::string& getNumber() const { return number; }
  const std::string& getInsertionCode() const { return insertionCode; }
  const std::string& getName() const { return name; }
  const vorn::Point<double>& getPosition() const { return position; }

  // The residue's confidence (pLDDT, 0 to 100, for a predicted model) and
  // where it was found; NaN for an atom given without one.
  double getConfidence() const { return confidence; }
  ConfidenceSource getConfidenceSource() const { return confidenceSource; }
  void setConfidence(double value, ConfidenceSource source) {
    confidence = value;
    confidenceSource = source;
  }
  // True when residues of the same chain were left out just before this one,
  // so that no piece runs across them.
  bool followsLeftOut() const { return afterLeftOut; }
  void setFollowsLeftOut(bool value) { afterLeftOut = value; }

 private:
  std::string chain;
  std::string number;
  std::string insertionCode;
  std::string name;
  vorn::Point<double> position;
  double confidence;
  ConfidenceSource confidenceSource = ConfidenceSource::B_FACTOR;
  bool afterLeftOut = false;
};

#endif
