#include "core/ConfidentTrace.h"

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "libvorn/CASelector.h"
#include "libvorn/Chain.h"
#include "libvorn/CopyableSelector.h"
#include "libvorn/Printable.h"
#include "libvorn/Residue.h"
#include "support/Refusal.h"

namespace {

// A chain and residue identifier, told apart by a byte no identifier holds.
std::string residueKey(const std::string& chain, const std::string& residue) {
  return chain + '\0' + residue;
}

// Hides the residues named by residueKey. The set is shared by the copies
// that every level of the tree keeps, and never changes.
class HiddenResidues : public vorn::CopyableSelector<HiddenResidues> {
 public:
  explicit HiddenResidues(std::shared_ptr<const std::set<std::string>> hidden)
      : hidden(std::move(hidden)) {}

  bool acceptResidue(const vorn::Residue* residue) const override {
    const vorn::Chain* chain = residue->getParent();
    const std::string key =
        residueKey(chain ? chain->getIdentifier() : std::string(), residue->getIdentifier());
    return hidden->count(key) == 0;
  }

 private:
  std::shared_ptr<const std::set<std::string>> hidden;
};

// A confidence is below the minimum unless it is a number that reaches it:
// an atom without one (NaN) is left out too.
bool belowMinimum(const TraceResidue& residue, double minimum) {
  return !(residue.getConfidence() >= minimum);
}

std::string numberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void refuseTooFewLeft(const Parameters& parameters, size_t kept, size_t atoms) {
  if (kept >= 2) return;
  const std::string input = parameters.pdbFile.empty()
                                ? std::string("the trace given")
                                : "\"" + vorn::printable(parameters.pdbFile) + "\"";
  fail(input + " has " + std::to_string(kept) + " of its " + std::to_string(atoms) +
           " C-alpha atoms with a confidence of at least " + numberText(*parameters.minPlddt) +
           "; at least two are needed",
       RefusalKind::UNFIT);
}

}  // namespace

std::vector<TraceResidue> confidentPart(const Parameters& parameters,
                                        std::vector<TraceResidue> trace, InputFacts& found) {
  found.lowConfidence.clear();
  found.confidenceSource.clear();
  if (!parameters.minPlddt) return trace;
  const double minimum = *parameters.minPlddt;
  bool fromTable = false;
  for (const TraceResidue& residue : trace) {
    fromTable |= residue.getConfidenceSource() == TraceResidue::ConfidenceSource::TABLE;
  }
  found.confidenceSource = fromTable ? "_ma_qa_metric_local" : "B-factor";

  std::vector<TraceResidue> kept;
  kept.reserve(trace.size());
  InputFacts::LeftOutStretch* open = nullptr;
  for (size_t k = 0; k < trace.size(); k++) {
    TraceResidue& residue = trace[k];
    if (!belowMinimum(residue, minimum)) {
      residue.setFollowsLeftOut(open && open->chain == residue.getChain());
      kept.push_back(std::move(residue));
      open = nullptr;
      continue;
    }
    // A stretch ends where its chain does.
    if (!open || open->chain != residue.getChain()) {
      found.lowConfidence.push_back(
          {residue.getChain(), residue.getNumber(), residue.getInsertionCode(), "", "", 0});
      open = &found.lowConfidence.back();
    }
    open->lastNumber = residue.getNumber();
    open->lastInsertionCode = residue.getInsertionCode();
    open->residues++;
  }
  refuseTooFewLeft(parameters, kept.size(), trace.size());
  return kept;
}

std::vector<TraceResidue> takeTrace(const Parameters& parameters, vorn::ProteinStructure& structure,
                                    InputFacts& found) {
  std::vector<TraceResidue> trace = TraceResidue::listOf(structure);
  if (!parameters.minPlddt) return trace;
  auto hidden = std::make_shared<std::set<std::string>>();
  for (const TraceResidue& residue : trace) {
    if (belowMinimum(residue, *parameters.minPlddt)) {
      hidden->insert(
          residueKey(residue.getChain(), residue.getNumber() + residue.getInsertionCode()));
    }
  }
  trace = confidentPart(parameters, std::move(trace), found);
  if (hidden->empty()) return trace;
  // The residues are hidden beneath the C-alpha selection, which the
  // writers of the rebuilt structure undo to show every atom of the rest.
  structure.undoLastSelection();
  structure.select(HiddenResidues(hidden));
  structure.select(vorn::CASelector());
  return trace;
}
