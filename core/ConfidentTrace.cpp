#include "core/ConfidentTrace.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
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

std::string inputName(const Parameters& parameters) {
  return parameters.pdbFile.empty() ? std::string("the trace given")
                                    : "\"" + vorn::printable(parameters.pdbFile) + "\"";
}

void refuseTooFewLeft(const Parameters& parameters, double minimum, size_t kept, size_t atoms) {
  if (kept >= 2) return;
  fail(inputName(parameters) + " has " + std::to_string(kept) + " of its " + std::to_string(atoms) +
           " C-alpha atoms with a confidence of at least " + numberText(minimum) +
           "; at least two are needed",
       RefusalKind::UNFIT);
}

// The largest confidence of the trace; NaN when no atom states one.
double largestConfidence(const std::vector<TraceResidue>& trace) {
  double largest = std::numeric_limits<double>::quiet_NaN();
  for (const TraceResidue& residue : trace) {
    const double confidence = residue.getConfidence();
    if (std::isnan(confidence)) continue;
    if (std::isnan(largest) || confidence > largest) largest = confidence;
  }
  return largest;
}

// A structure solved by experiment states how; a predicted model states
// none, or that it was computed.
bool isExperimental(const std::string& method) {
  std::string upper = method;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return !method.empty() && upper.find("THEORETICAL") == std::string::npos &&
         upper.find("PREDICT") == std::string::npos && upper.find("COMPUTED") == std::string::npos;
}

// Why the B-factor column holds no pLDDT, or nothing when it may: a file
// that states an experimental method, or a value beyond pLDDT's 100, holds
// B-factors, which a minimum would cut at the mobile loops of a crystal.
std::string whyNoConfidence(const InputFacts& found, double largest) {
  if (isExperimental(found.experimentalMethod)) {
    return "states the experimental method " + vorn::printable(found.experimentalMethod);
  }
  if (largest > 100) return "has B-factors up to " + numberText(largest);
  return "";
}

// The minimum the confidences are held to, or none when the column is left
// unread, noting in `found` each reading that differs from the minimum as
// given. A table states pLDDT; B-factors are read as pLDDT when they look
// like it or the run forces it. Confidences of at most 1 are a 0-1 scale,
// to which a minimum above 1 is brought.
std::optional<double> appliedMinimum(const Parameters& parameters,
                                     const std::vector<TraceResidue>& trace, bool fromTable,
                                     InputFacts& found) {
  const double minimum = *parameters.minPlddt;
  const double largest = largestConfidence(trace);
  const std::string input = inputName(parameters);
  const std::string why = fromTable || parameters.forcePlddt ? "" : whyNoConfidence(found, largest);
  if (!why.empty()) {
    found.confidenceNotes.push_back(input + " " + why +
                                    ": its B-factors are no pLDDT, and no residue is left out for "
                                    "its confidence unless pLDDT is forced");
    return std::nullopt;
  }
  if (largest <= 1 && minimum > 1) {
    found.confidenceNotes.push_back(
        input + " has confidences of at most 1, a 0-1 scale: " + "read as such, the minimum " +
        numberText(minimum) + " is applied as " + numberText(minimum / 100));
    // The file's confidences are read as floats: the minimum brought to
    // their scale is held at their precision, so that a confidence written
    // as the minimum (0.70 for 70) still reaches it.
    return static_cast<float>(minimum / 100);
  }
  if (largest > 1 && minimum > 0 && minimum <= 1) {
    found.confidenceNotes.push_back("the minimum confidence " + numberText(minimum) +
                                    " looks like a 0-1 value while the confidences of " + input +
                                    " run to " + numberText(largest) +
                                    " (pLDDT from 0 to 100); it is applied as given");
  }
  return minimum;
}

// The residues that reach the minimum, the residues after each stretch left
// out marked, the stretches recorded in `found`; with `hidden`, the keys
// of the residues left out too.
std::vector<TraceResidue> keptAbove(double minimum, std::vector<TraceResidue> trace,
                                    InputFacts& found, std::set<std::string>* hidden) {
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
    if (hidden) {
      hidden->insert(
          residueKey(residue.getChain(), residue.getNumber() + residue.getInsertionCode()));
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
  return kept;
}

// confidentPart, gathering the keys of the residues left out in `hidden`
// when it is given.
std::vector<TraceResidue> confidentResidues(const Parameters& parameters,
                                            std::vector<TraceResidue> trace, InputFacts& found,
                                            std::set<std::string>* hidden) {
  found.lowConfidence.clear();
  found.confidenceSource.clear();
  found.confidenceNotes.clear();
  if (!parameters.minPlddt) return trace;
  bool fromTable = false;
  for (const TraceResidue& residue : trace) {
    fromTable |= residue.getConfidenceSource() == TraceResidue::ConfidenceSource::TABLE;
  }
  found.confidenceSource = fromTable ? "_ma_qa_metric_local" : "B-factor";
  const std::optional<double> minimum = appliedMinimum(parameters, trace, fromTable, found);
  if (!minimum) return trace;
  const size_t atoms = trace.size();
  std::vector<TraceResidue> kept = keptAbove(*minimum, std::move(trace), found, hidden);
  refuseTooFewLeft(parameters, *minimum, kept.size(), atoms);
  return kept;
}

}  // namespace

std::vector<TraceResidue> confidentPart(const Parameters& parameters,
                                        std::vector<TraceResidue> trace, InputFacts& found) {
  return confidentResidues(parameters, std::move(trace), found, nullptr);
}

std::vector<TraceResidue> takeTrace(const Parameters& parameters, vorn::ProteinStructure& structure,
                                    InputFacts& found) {
  auto hidden = std::make_shared<std::set<std::string>>();
  std::vector<TraceResidue> trace =
      confidentResidues(parameters, TraceResidue::listOf(structure), found, hidden.get());
  if (hidden->empty()) return trace;
  // The residues are hidden beneath the C-alpha selection, which the
  // writers of the rebuilt structure undo to show every atom of the rest.
  structure.undoLastSelection();
  structure.select(HiddenResidues(hidden));
  structure.select(vorn::CASelector());
  return trace;
}
