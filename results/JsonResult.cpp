/*
 * Builds the result of a run as one ordered JSON object, whose keys come out in the order they are
 * assigned here. document() takes the totals from FitTotals and the deviations from
 * CurveDeviations, and has the private methods fill in the input, the pieces and the
 * residue-by-residue trace; write() turns the whole into text. Parameters, input, trace and fits
 * are held by reference, so they must outlive the object. Piece and segment numbers start at 1,
 * while trace indices start at 0.
 */
#include "results/JsonResult.h"

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "segmentation/FitTotals.h"

#ifndef TRACEFIT_VERSION
// Stands in when the build defines no version, so that the "tool" entry has one in every build.
#define TRACEFIT_VERSION "unknown"
#endif

using nlohmann::ordered_json;

namespace {

ordered_json pointArray(const vorn::Point<double>& point) {
  return ordered_json::array({point.x(), point.y(), point.z()});
}

// Both keys are written in either case, so a reader can count on them. Figures that are missing or
// cover no atoms become null, since a 0 would read as a perfect fit.
void addFigures(ordered_json& part, const std::optional<CurveDeviations::Figures>& figures) {
  if (figures && figures->atoms > 0) {
    part["rmsd"] = figures->rmsd;
    part["max_deviation"] = figures->maxDeviation;
  } else {
    part["rmsd"] = nullptr;
    part["max_deviation"] = nullptr;
  }
}

}  // namespace

JsonResult::JsonResult(const Parameters& parameters, const InputFacts& input,
                       const std::vector<TraceResidue>& trace, const std::vector<PieceFit>& fits)
    : parameters(parameters), input(input), trace(trace), fits(fits), deviations(trace, fits) {}

ordered_json JsonResult::document() const {
  FitTotals totals(fits);
  ordered_json result;
  result["format_version"] = FORMAT_VERSION;
  result["tool"] = {{"name", "tracefit"}, {"version", TRACEFIT_VERSION}};
  result["input"] = inputPart();
  result["max_degree"] = parameters.maxDegree;
  result["split"] = parameters.split;
  // Stated only when segments may be longer or shorter than the tool's 30
  // residues, so that every other run gives the document it always has.
  if (parameters.maxSegmentLength != FitOptions::CLASSIC_SEGMENT_LENGTH) {
    result["max_segment_length"] = parameters.maxSegmentLength;
  }
  // Stated only by a run that leaves residues out for their confidence, so
  // that any other run gives the document it always has.
  if (parameters.minPlddt) {
    result["min_plddt"] = *parameters.minPlddt;
    result["confidence_source"] = input.confidenceSource;
    result["left_out"] = leftOutPart();
  }
  result["residues"] = totals.fittedResidues;
  result["null_bits"] = totals.nullBits;
  result["null_bits_per_residue"] = totals.nullBitsPerResidue();
  result["total_bits"] = totals.totalBits;
  result["bits_per_residue"] = totals.bitsPerResidue();
  result["beats_null_model"] = totals.beatsNullModel();
  // Goes through the same helper as the pieces and segments, so a run in which nothing was fitted
  // has null here too.
  addFigures(result, deviations.whole());
  result["segments"] = totals.segments;
  result["cpu_seconds"] = totals.cpuSeconds;
  result["pieces"] = pieces();
  result["trace"] = tracePart();
  return result;
}

// Segments are numbered through the whole run, not afresh in each piece. Pieces with 2, 0 and 3
// segments get the numbers 1 to 2, none, and 3 to 5, because each piece is told how many segments
// came before it. tracePart() keeps the same count, and the two must agree for a trace entry to
// point at its segment.
ordered_json JsonResult::pieces() const {
  ordered_json all = ordered_json::array();
  int segments = 0;
  for (size_t k = 0; k < fits.size(); k++) {
    all.push_back(piecePart(k, segments));
    segments += fits[k].segments();
  }
  return all;
}

// Identifiers come from the input file as bytes; one that is not UTF-8 is
// written with U+FFFD in place of the bytes a JSON reader could not take.
void JsonResult::write(std::ostream& out) const {
  // Without the replace handler, dump() throws on text that is not valid UTF-8 and the result
  // would be lost. The other arguments indent by one blank per level and leave non-ASCII
  // characters unescaped.
  out << document().dump(1, ' ', false, ordered_json::error_handler_t::replace) << "\n";
}

ordered_json JsonResult::inputPart() const {
  ordered_json part = {{"path", parameters.pdbFile},
                       {"format", input.formatName()},
                       {"model", input.modelNumber()},
                       {"chains", input.chains}};
  // Stated only when they say something, so that a file read in full under
  // the standard rule gives the document it always has.
  if (parameters.residueRule == vorn::ResidueRule::POLYMER) part["residue_rule"] = "polymer";
  ordered_json leftOut = ordered_json::array();
  if (parameters.residueRule == vorn::ResidueRule::STANDARD) {
    for (const vorn::ResidueLabel& label : input.polymerOnlyResidues) {
      leftOut.push_back({{"chain", label.chain}, {"number", label.number}, {"name", label.name}});
    }
  }
  if (!leftOut.empty()) part["left_out_residues"] = leftOut;
  return part;
}

// Reads minPlddt without checking it, so it may be called only when a minimum is set, as
// document() does. The stream formats the number, so a minimum of 70.0 gives "confidence below
// 70".
ordered_json JsonResult::leftOutPart() const {
  std::ostringstream reason;
  reason << "confidence below " << *parameters.minPlddt;
  ordered_json stretches = ordered_json::array();
  for (const InputFacts::LeftOutStretch& stretch : input.lowConfidence) {
    stretches.push_back({{"start",
                          {{"chain", stretch.chain},
                           {"number", stretch.firstNumber},
                           {"icode", stretch.firstInsertionCode}}},
                         {"end",
                          {{"chain", stretch.chain},
                           {"number", stretch.lastNumber},
                           {"icode", stretch.lastInsertionCode}}},
                         {"residues", stretch.residues},
                         {"reason", reason.str()}});
  }
  return stretches;
}

// The number and insertion code name the residue as the input does; the index is its position in
// the trace, for programs that need to count or slice.
ordered_json JsonResult::residueAt(int index) const {
  const TraceResidue& residue = trace[index];
  return {{"chain", residue.getChain()},
          {"number", residue.getNumber()},
          {"icode", residue.getInsertionCode()},
          {"index", index}};
}

ordered_json JsonResult::piecePart(size_t piece, int segmentsBefore) const {
  const PieceFit& fit = fits[piece];
  ordered_json part;
  part["number"] = piece + 1;
  part["fitted"] = fit.piece.isFittable();
  part["start"] = residueAt(fit.piece.getFirst());
  part["end"] = residueAt(fit.piece.getLast());
  part["residues"] = fit.piece.size();
  part["bounding_box_volume"] = fit.boundingBoxVolume;
  part["null_bits"] = fit.nullBits;
  part["total_bits"] = fit.totalBits;
  part["beats_null_model"] = fit.beatsNullModel();
  // A piece without segments still gets every key of a fitted one, with an empty "segments" array.
  addFigures(part, deviations.piece(piece));
  part["cpu_seconds"] = fit.cpuSeconds;
  part["segments"] = ordered_json::array();
  // boundaries holds trace indices, one more than there are segments, and neighbouring segments
  // share the residue between them. Boundaries 0, 9 and 20 give segments of 10 and 12 residues, so
  // the segment sizes add up to 22 for a piece of 21.
  for (int s = 0; s < fit.segments(); s++) {
    ordered_json points = ordered_json::array();
    for (const auto& point : fit.controlPolygons[s]) points.push_back(pointArray(point));
    // A curve has one control point more than its degree: 4 points give degree 3. The cast comes
    // before the subtraction to keep it in signed arithmetic.
    part["segments"].push_back({{"number", segmentsBefore + s + 1},
                                {"start", residueAt(fit.boundaries[s])},
                                {"end", residueAt(fit.boundaries[s + 1])},
                                {"residues", fit.boundaries[s + 1] - fit.boundaries[s] + 1},
                                {"degree", static_cast<int>(fit.controlPolygons[s].size()) - 1},
                                {"bits", fit.segmentBits[s]}});
    // Taken after the push, because the figures belong between "bits" and "control_points" in the
    // key order. The reference holds only until the next push_back, which may move the elements.
    ordered_json& segment = part["segments"].back();
    addFigures(segment, deviations.segment(piece, s));
    segment["control_points"] = points;
  }
  return part;
}

// Every atom takes the segment that ends at it or runs over it; a piece's
// first atom takes the piece's first segment.
ordered_json JsonResult::tracePart() const {
  ordered_json entries = ordered_json::array();
  int segmentsBefore = 0;
  for (size_t p = 0; p < fits.size(); p++) {
    const PieceFit& fit = fits[p];
    // s starts over with each piece and only moves forward, as k does, so one pass over the
    // boundaries serves the whole piece.
    int s = 0;
    for (int k = fit.piece.getFirst(); k <= fit.piece.getLast(); k++) {
      const TraceResidue& residue = trace[k];
      ordered_json entry = {{"chain", residue.getChain()},
                            {"number", residue.getNumber()},
                            {"icode", residue.getInsertionCode()},
                            {"name", residue.getName()},
                            {"piece", p + 1}};
      // Without segments there is no boundary to compare with, so this case must come before the
      // loop that reads boundaries[s + 1].
      if (fit.segments() == 0) {
        entry["segment"] = nullptr;
        entry["deviation"] = nullptr;
      } else {
        while (k > fit.boundaries[s + 1]) s++;
        // With boundaries 0, 9 and 20, residue 9 stays in the first segment and residue 10 moves
        // to the second. The loop ends only because the last boundary is not below the piece's
        // last residue.
        entry["segment"] = segmentsBefore + s + 1;
        entry["deviation"] = *deviations.atom(k);
      }
      entries.push_back(entry);
    }
    segmentsBefore += fit.segments();
  }
  return entries;
}
