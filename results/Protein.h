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
#include "results/Identifier.h"
#include "results/PymolSelection.h"
#include "results/Segmentation.h"
#include "results/Structure.h"
#include "segmentation/CodeLengthMatrix.h"
#include "segmentation/OptimalFit.h"
#include "support/Coordinates.h"

// The C-alpha trace of a structure, together with the structure itself, so
// that the chosen curves can be written back into it and shown in PyMOL.
class Protein : public Structure {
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

  // Writes output/<name>.pml: loads the rebuilt structure, colours every
  // segment and draws its curve as spheres. The fits and the digit string
  // play no part in the script. Text taken from the input that PyMOL could
  // misread stops the script with a warning line instead.
  void createPymolScript(const std::string& name, const std::vector<OptimalFit>& chosenFits,
                         const std::vector<int>& boundaries, const std::string& controlString,
                         const std::vector<Identifier>& ids);

  // The rebuilt structure is written as PDBx/mmCIF (NAME.modified.cif), as
  // for an input in that format. Without this call it is written in the PDB
  // format, unless its residue numbers would not fit the PDB columns.
  void writeRebuiltStructureAsMmcif();
  // The rebuilt structure's file name for a run of that many segments.
  std::string rebuiltStructureFileName(const std::string& name, size_t segments) const;
  // The serial number the rebuilt mmCIF file gives its model.
  void setModelNumber(const std::string& number);
  // The folder prefix of the rebuilt structure and the viewer script,
  // "./output/" unless set.
  void setOutputFolder(const std::string& folder) { outputFolder = folder; }
  // The viewer script colours segment s as the HTML report does
  // (SegmentPalette::colourOf), instead of at random.
  void useReportColours() { reportColours = true; }
  // Where the progress and warning lines go: standard output unless set.
  void setConsole(std::ostream& stream) { console = &stream; }
  // Threads that compose the curve samples of the rebuilt structure (1
  // unless set).
  void setThreads(int count) { threads = count; }

  // The rebuilt structure and the viewer script of curves fitted piece by
  // piece: polygons[s] holds every control point of curve s + 1 in the frame
  // of the file, stretches[s] its first and last trace position. The
  // structure file is written when asked for, the script when asked for;
  // no curve sample is made when the structure file is not.
  void rebuild(const std::string& name,
               const std::vector<std::vector<vorn::Point<double>>>& polygons,
               const std::vector<std::pair<int, int>>& stretches, bool writeStructure,
               bool writeScript);

  // The identifiers the pseudo-atom chains received ("x" and "y" unless the
  // model already uses them).
  std::string getControlPointChainID() const;
  std::string getCurveChainID() const;

 private:
  static Identifier identify(const vorn::Atom& atom);

  void mapControlPoints(const OptimalFit& fit, const vorn::Matrix<double>& inverse,
                        std::vector<vorn::Point<double>>& polygon);
  void addPseudoAtomChains(const std::shared_ptr<vorn::Chain>& controlPointChain,
                           const std::shared_ptr<vorn::Chain>& curveChain);
  void writeModifiedStructure(const std::string& name,
                              const std::shared_ptr<vorn::Chain>& controlPointChain,
                              const std::shared_ptr<vorn::Chain>& curveChain, size_t firstCurve);
  void writeModifiedPdb(std::ostream& file, const std::shared_ptr<vorn::Chain>& controlPointChain,
                        const std::shared_ptr<vorn::Chain>& curveChain, size_t firstCurve) const;
  void writeModifiedMmcif(std::ostream& file, const std::string& name,
                          const std::shared_ptr<vorn::Chain>& controlPointChain,
                          const std::shared_ptr<vorn::Chain>& curveChain, size_t firstCurve) const;

  void writeViewerScript(const std::string& name,
                         const std::vector<std::pair<int, int>>& stretches);
  PymolSelection::ChainResidues chainResidues() const;
  std::vector<Identifier> stretchIdentifiers(int start, int end) const;
  std::string unsafeScriptText(const std::string& name,
                               const PymolSelection::ChainResidues& residues,
                               const std::vector<std::pair<int, int>>& stretches) const;

  vorn::ProteinStructure* structure;
  // Chain and residue of every trace point, in trace order: the viewer
  // script selects each stretch by the chains it runs through.
  std::vector<Identifier> traceIdentifiers;
  std::string controlPointChainID = "x";
  std::string curveChainID = "y";
  // Whether the rebuilt structure is (to be) written as mmCIF, and the
  // model number it gives.
  bool mmcifOutput = false;
  std::string modelNumber = "1";
  std::string outputFolder = "./output/";
  bool reportColours = false;
  std::ostream* console = &std::cout;
  int threads = 1;
};

#endif
