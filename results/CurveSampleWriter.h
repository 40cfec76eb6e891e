#ifndef TRACEFIT_RESULTS_CURVESAMPLEWRITER_H
#define TRACEFIT_RESULTS_CURVESAMPLEWRITER_H

#include <memory>
#include <string>

#include "curves/BezierCurve.h"
#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/Residue.h"

// Writes the ATOM records of the points sampled along the chosen curves:
// per segment i a residue "i" of the curve chain whose atoms "001" .. "999"
// lie at t = 0.001, 0.002, ... 0.999 (t accumulated by repeated addition),
// each a pseudo-atom of serial number 0 made from a name alone.
//
// A long trace has millions of such points, so they go to the file segment
// by segment instead of into the structure tree. The lines are those that
// vorn::Atom::formatPDBLine writes for these atoms. They are composed here
// directly, as the general formatter takes far longer than the fits; the
// first and last line of every segment are checked against the general
// formatter, and a segment whose check fails is written by it throughout.
class CurveSampleWriter {
 public:
  // Points sampled along every curve.
  static constexpr int SAMPLES = 999;

  explicit CurveSampleWriter(const std::string& chainIdentifier);

  // The records of the samples of one segment's curve, as one text.
  std::string samplesOf(int segment, const BezierCurve<double>& curve);

  // The name of sample s, "001" .. "999": a name of one digit stops
  // Biopython, which guesses the element from the second character of a
  // name that starts with a digit.
  static std::string sampleName(int sample);

  // Appends value in fixed point with three decimals, right-aligned in a
  // field of at least width characters, exactly as a stream in fixed
  // notation with precision 3 writes it (the binary value rounded to the
  // nearest, ties to even). False, with nothing appended, for values this
  // shortcut does not handle (not finite, or of magnitude 1e9 or more).
  static bool appendFixed3(std::string& out, double value, int width);

 private:
  bool composeSamples(std::string& text, const BezierCurve<double>& curve);
  // The record of one sample by the general formatter.
  std::string generalLine(int sample, const vorn::Point<double>& at);
  // The same record composed directly; false when a coordinate is out of
  // the shortcut's range.
  bool fastLine(std::string& out, int sample, const vorn::Point<double>& at) const;

  std::shared_ptr<vorn::Chain> chain;
  std::shared_ptr<vorn::Residue> residue;
  std::shared_ptr<vorn::Atom> atom;
  // The columns before the atom name, and those from the residue name to
  // the x coordinate, of the current segment.
  std::string head;
  std::string middle;
  // Cleared for good once a composed line differs from the general one.
  bool layoutAgrees = true;
};

#endif
