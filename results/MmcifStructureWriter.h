#ifndef TRACEFIT_RESULTS_MMCIFSTRUCTUREWRITER_H
#define TRACEFIT_RESULTS_MMCIFSTRUCTUREWRITER_H

#include <ostream>
#include <string>

#include "curves/BezierCurve.h"
#include "libvorn/Atom.h"
#include "libvorn/Point.h"

// Writes a rebuilt structure as one PDBx/mmCIF _atom_site table: the atoms
// of the fitted model, then the pseudo-atoms of the curves. Unlike the PDB
// columns it holds chain identifiers of any length, residue numbers of any
// size and any number of atoms; every atom gets the next serial number, so
// serials are unique. Gemmi, Biopython and PyMOL read the file.
class MmcifStructureWriter {
 public:
  // Writes the data block header and the table's column names.
  MmcifStructureWriter(std::ostream& out, const std::string& name, const std::string& model);

  // An atom of the structure; its residue and chain are its parents.
  void writeAtom(const vorn::Atom& atom);
  // The intermediate control points of a segment's curve: atoms "A1", "A2"
  // of the residue numbered by the segment.
  void writeControlPoints(const std::string& chain, int segment, const BezierCurve<double>& curve);
  // The curve's samples at t = 0.001 .. 0.999: atoms "001" .. "999" of the
  // residue numbered by the segment.
  void writeCurveSamples(const std::string& chain, int segment, const BezierCurve<double>& curve);

  // The text as one CIF value: bare where the syntax allows, else quoted;
  // "." (no value) for an empty text.
  static std::string cifValue(const std::string& text);

 private:
  struct Row {
    std::string group, element, atomName, alternate, residueName, chain, residueNumber,
        insertionCode;
    double x, y, z;
    float occupancy, temperatureFactor;
    std::string charge;
  };
  void writeRow(const Row& row);
  void writePseudoAtom(const std::string& chain, int segment, const std::string& atomName,
                       const vorn::Point<double>& at);

  std::ostream& out;
  std::string model;
  std::string line;
  size_t serial = 0;
};

#endif
