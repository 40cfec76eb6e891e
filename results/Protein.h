#ifndef TRACEFIT_RESULTS_PROTEIN_H
#define TRACEFIT_RESULTS_PROTEIN_H

#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "curves/BezierCurve.h"
#include "libvorn/Atom.h"
#include "libvorn/Chain.h"
#include "libvorn/Matrix.h"
#include "libvorn/Point.h"
#include "libvorn/ProteinStructure.h"
#include "libvorn/Residue.h"
#include "libvorn/StructureFormat.h"
#include "results/Identifier.h"
#include "results/PymolSelection.h"
#include "results/Segmentation.h"
#include "results/Structure.h"
#include "segmentation/CodeLengthMatrix.h"
#include "segmentation/OptimalFit.h"
#include "support/Coordinates.h"

// The C-alpha trace of a structure, together with the structure itself, so
// that the chosen curves can be written back into it and shown in PyMOL.
// Rebuilding (adding the curves to the structure) is apart from writing:
// the writers take a stream and leave opening, checking and naming files to
// their caller.
class Protein final : public Structure {
 public:
  // Takes the atoms the structure shows, in tree order, as the trace. The
  // structure is not owned and must outlive the Protein.
  explicit Protein(vorn::ProteinStructure* structure);

  // Maps the chosen fits back to the frame of the file, appends the segment
  // rows to the report, adds the pseudo-atom chains of control points and
  // curve samples to the structure, writes output/<name>.modified.pdb and
  // the viewer script, and returns the run's curves. Both pseudo-atom
  // chains stay empty in the structure: their atoms (999 samples per
  // segment, millions on a long trace) are written to the file as they are
  // made.
  Segmentation reconstruct(const std::string& pdbFile, const std::string& outputFile,
                           const CodeLengthMatrix& codeLengthMatrix,
                           const std::vector<OptimalFit>& chosenFits,
                           const std::vector<int>& boundaries, const std::string& controlString,
                           const vorn::Matrix<double>& transformation) override;

  // fields: chain identifier, first and last residue number. The zero-based
  // atom positions of the two residues in that chain; a residue identifier
  // that is not a plain integer (an insertion code) never matches, and a
  // first residue never met gives -1.
  std::pair<int, int> getEndPoints(const std::vector<std::string>& fields) override;

  // The atom, residue and chain identifiers of the trace atom at each
  // boundary; called while the structure still shows only the trace.
  std::vector<Identifier> mapToActualSegments(const std::vector<int>& boundaries) const;

  // n viewer colours, components 0 .. 1.
  Coordinates generateProteinColors(int n) const;

  // How a rebuilt structure and its viewer script are written.
  struct RebuildOptions {
    // The rebuilt structure's format: that of the input. A PDB file whose
    // pseudo-atom residue numbers would not fit the PDB columns is written
    // as mmCIF instead.
    vorn::StructureFormat format = vorn::StructureFormat::PDB;
    // The serial number the rebuilt mmCIF file gives its model.
    std::string modelNumber = "1";
    // The viewer script colours segment s as the HTML report does
    // (SegmentPalette::colourOf), instead of at random.
    bool reportColours = false;
    // Threads that compose the curve samples of the rebuilt structure.
    int threads = 1;
  };

  // Adds the curves fitted piece by piece to the structure: polygons[s]
  // holds every control point of curve s + 1 in the frame of the file,
  // stretches[s] its first and last trace position. From here on the
  // structure shows every atom of its model.
  void rebuild(const std::vector<std::vector<vorn::Point<double>>>& polygons,
               const std::vector<std::pair<int, int>>& stretches, const RebuildOptions& options);

  // After rebuild: the rebuilt structure's file name (NAME.modified.pdb or
  // NAME.modified.cif), and the warning line to give before it is written
  // at the path when its format is not the input's (empty otherwise).
  std::string rebuiltStructureFileName(const std::string& name) const;
  std::string formatNotice(const std::string& path) const;
  // Writes the rebuilt structure, every atom of the model and the two
  // pseudo-atom chains; no curve sample is made before this.
  void writeRebuiltStructure(std::ostream& out, const std::string& name) const;

  // Why the viewer script cannot be written safely (text taken from the
  // input that PyMOL could misread), or empty when it can.
  std::string viewerScriptProblem(const std::string& name) const;
  // Writes NAME.pml: loads the rebuilt structure, colours every segment
  // and draws its curve as spheres.
  void writeViewerScript(std::ostream& out, const std::string& name) const;

  // The identifiers the pseudo-atom chains received ("x" and "y" unless the
  // model already uses them).
  std::string getControlPointChainID() const;
  std::string getCurveChainID() const;

 private:
  static Identifier identify(const vorn::Atom& atom);

  void mapControlPoints(const OptimalFit& fit, const vorn::Matrix<double>& inverse,
                        std::vector<vorn::Point<double>>& polygon);
  void addPseudoAtomChains();
  void writeFilesOfReconstruction(const std::string& name);
  bool writesMmcif() const;
  void writeModifiedPdb(std::ostream& file) const;
  void writeModifiedMmcif(std::ostream& file, const std::string& name) const;

  PymolSelection::ChainResidues chainResidues() const;
  std::vector<Identifier> stretchIdentifiers(int start, int end) const;
  Coordinates segmentColours() const;

  vorn::ProteinStructure* structure;
  // Chain and residue of every trace point, in trace order: the viewer
  // script selects each stretch by the chains it runs through.
  std::vector<Identifier> traceIdentifiers;
  // The two pseudo-atom chains of the last rebuilding, in the structure but
  // empty: their atoms are written from the curves, from firstCurve on.
  std::shared_ptr<vorn::Chain> controlPointChain;
  std::shared_ptr<vorn::Chain> curveChain;
  size_t firstCurve = 0;
  std::vector<std::pair<int, int>> stretches;
  RebuildOptions options;
};

#endif
