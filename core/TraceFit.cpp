/*
 * Turns a structure file, a stream or a ready-made list of residues into a set of fitted pieces,
 * and keeps the parameters, input facts and trace beside them. The file and stream routes read a
 * structure, pass its residues through confidentPart and carry its secondary structure along; the
 * given trace is checked for length and finite coordinates instead. Each route ends in the private
 * constructor, which runs fitPieces, so an object that exists has already been fitted. Refusals
 * leave through fail before that point or from within the fit.
 */
#include "core/TraceFit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "core/ConfidentTrace.h"
#include "core/StructureInput.h"
#include "libvorn/Printable.h"
#include "results/JsonResult.h"
#include "segmentation/PieceFitter.h"
#include "segmentation/TracePiece.h"
#include "support/Refusal.h"

namespace {

// Runs before the trace is used for anything else. The atom number in the coordinate message
// counts from zero, so a NaN in the third atom is reported at atom 2.
void refuseGivenTrace(const std::vector<TraceResidue>& trace) {
  if (trace.size() < 2) {
    fail("the trace given has " + std::to_string(trace.size()) +
             " C-alpha atoms; at least two are needed",
         RefusalKind::UNFIT);
  }
  for (size_t k = 0; k < trace.size(); k++) {
    const vorn::Point<double>& point = trace[k].getPosition();
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z())) {
      fail("the trace given has a coordinate that is not a finite number at atom " +
               std::to_string(k),
           RefusalKind::UNFIT);
    }
  }
}

// A split trace in which every piece is a single atom has nothing to fit:
// each C-alpha atom lies too far from the next one of its chain.
void refuseSingleAtomPieces(const Parameters& parameters, const std::vector<TracePiece>& pieces) {
  // One fittable piece is enough to go on; single atoms beside it cause no refusal here.
  for (const TracePiece& piece : pieces) {
    if (piece.isFittable()) return;
  }
  const std::string input = parameters.pdbFile.empty()
                                ? std::string("the trace given")
                                : "\"" + vorn::printable(parameters.pdbFile) + "\"";
  std::ostringstream step;
  step << TracePiece::LONGEST_STEP;
  fail(input + " has no two consecutive C-alpha atoms of one chain within " + step.str() +
           " A of each other: each of its " + std::to_string(pieces.size()) +
           " pieces is a single residue, and a piece needs two to be fitted",
       RefusalKind::UNFIT);
}

// The linear search keeps the order of first appearance, which a sorted set would lose: residues
// of chains B, A, B give B, A.
std::vector<std::string> chainsInOrder(const std::vector<TraceResidue>& trace) {
  std::vector<std::string> chains;
  for (const TraceResidue& residue : trace) {
    if (std::find(chains.begin(), chains.end(), residue.getChain()) == chains.end()) {
      chains.push_back(residue.getChain());
    }
  }
  return chains;
}

}  // namespace

Parameters TraceFit::parametersFor(int maxDegree) {
  if (maxDegree < 1 || maxDegree > 3) {
    fail("unsupported maximum degree " + std::to_string(maxDegree) + "; it is 1, 2 or 3",
         RefusalKind::REQUEST);
  }
  Parameters parameters;
  parameters.maxDegree = maxDegree;
  // The indices run from 0 to maxDegree - 1: degree 3 gives controlPoints 0, 1, 2 and
  // controlString "012".
  for (int count = 0; count < maxDegree; count++) {
    parameters.controlPoints.push_back(count);
    parameters.controlString += std::to_string(count);
  }
  return parameters;
}

TraceFit TraceFit::ofFile(Parameters parameters) {
  // A stream without a buffer drops the progress line.
  std::ostream silent(nullptr);
  InputFacts input;
  std::unique_ptr<vorn::ProteinStructure> structure =
      readFittedStructure(parameters, input, silent);
  return ofStructure(std::move(parameters), std::move(input), *structure);
}

TraceFit TraceFit::ofStream(Parameters parameters, std::istream& text) {
  std::ostream silent(nullptr);
  InputFacts input;
  std::unique_ptr<vorn::ProteinStructure> structure =
      readFittedStructure(parameters, input, text, silent);
  return ofStructure(std::move(parameters), std::move(input), *structure);
}

TraceFit TraceFit::ofStructure(Parameters parameters, InputFacts input,
                               const vorn::ProteinStructure& structure) {
  // This stays a statement of its own because parameters and input are moved from in the next one,
  // and the order in which call arguments are evaluated is not fixed.
  std::vector<TraceResidue> trace =
      confidentPart(parameters, TraceResidue::listOf(structure), input);
  return TraceFit(std::move(parameters), std::move(input), std::move(trace),
                  structure.getSecondaryStructure());
}

TraceFit TraceFit::ofTrace(Parameters parameters, std::vector<TraceResidue> trace) {
  refuseGivenTrace(trace);
  // The empty path also makes refuseSingleAtomPieces speak of "the trace given" rather than of a
  // file.
  parameters.pdbFile.clear();
  InputFacts input;
  input.format.reset();
  input.model = "1";
  input.chains = chainsInOrder(trace);
  return TraceFit(std::move(parameters), std::move(input), std::move(trace));
}

TraceFit::TraceFit(Parameters parameters, InputFacts input, std::vector<TraceResidue> trace,
                   std::vector<vorn::SecondaryStructureRange> secondaryStructure)
    : parameters(std::move(parameters)),
      input(std::move(input)),
      trace(std::move(trace)),
      secondaryStructure(std::move(secondaryStructure)) {
  // The constructor's arguments hide the members of the same names and have been moved from by
  // now, so this-> is needed to reach the values.
  fits = fitPieces(this->parameters, this->trace);
}

std::vector<PieceFit> TraceFit::fitPieces(const Parameters& parameters,
                                          const std::vector<TraceResidue>& trace) {
  FitObserver silent;
  return fitPieces(parameters, trace, silent);
}

std::vector<PieceFit> TraceFit::fitPieces(const Parameters& parameters,
                                          const std::vector<TraceResidue>& trace,
                                          FitObserver& observer) {
  // Three parallel lists: index k means the same residue in each.
  std::vector<vorn::Point<double>> positions;
  std::vector<std::string> chains;
  std::vector<bool> cuts;
  positions.reserve(trace.size());
  chains.reserve(trace.size());
  cuts.reserve(trace.size());
  for (const TraceResidue& residue : trace) {
    positions.push_back(residue.getPosition());
    chains.push_back(residue.getChain());
    cuts.push_back(residue.followsLeftOut());
  }
  // Residues left out for their confidence cut the trace as gaps do.
  const bool split = parameters.split || parameters.minPlddt.has_value();
  // Chains and cuts matter only when splitting. Otherwise the trace is a single piece, even where
  // the chain changes.
  std::vector<TracePiece> pieces = split ? TracePiece::splitAtGaps(positions, chains, cuts)
                                         : TracePiece::whole(static_cast<int>(positions.size()));
  refuseSingleAtomPieces(parameters, pieces);
  // A copy, so that switching verbose off leaves the caller's parameters untouched.
  FitOptions fitting = parameters;
  // The detail lines and diagnostic files of --verbose follow one fit; the
  // pieces of a split run would mix theirs.
  if (split) fitting.verbose = 0;
  return PieceFitter(fitting, positions, observer).fitAll(pieces, parameters.threads);
}

// Built anew from the stored results at each call, without fitting again.
nlohmann::ordered_json TraceFit::document() const {
  return JsonResult(parameters, input, trace, fits).document();
}
