#include "results/Protein.h"

#include <boost/lexical_cast.hpp>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

#include "libvorn/Geometry.h"
#include "libvorn/Model.h"
#include "libvorn/exceptions/ExistenceError.h"
#include "results/CurveSampleBatch.h"
#include "results/FileOutput.h"
#include "results/MmcifStructureWriter.h"
#include "results/ReportRows.h"
#include "results/SegmentPalette.h"
#include "results/TraceResidue.h"
#include "support/StructureName.h"

namespace {

std::shared_ptr<vorn::Atom> pseudoAtom(const std::string& name, const vorn::Point<double>& at) {
  auto atom = std::make_shared<vorn::Atom>(name);
  atom->setSerialNumber(0);
  atom->setAtomicCoordinate<double>(at);
  return atom;
}

std::string label(const Identifier& id) { return id.getChainID() + " " + id.getResidueID(); }

// Identifiers tried for the pseudo-atom chains, in order: "x" and "y" first,
// then the other one-character identifiers, then two-character ones, then
// longer ones: the list never runs out, so a model with every short
// identifier taken still gets its curves (the viewer script then refuses
// the long identifiers with a warning).
const std::string CHAIN_CHARACTERS =
    "xyzabcdefghijklmnopqrstuvw0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string chainCandidate(size_t index) {
  const size_t n = CHAIN_CHARACTERS.size();
  size_t length = 1;
  for (size_t count = n; index >= count; count *= n) {
    index -= count;
    length++;
  }
  std::string identifier(length, ' ');
  for (size_t k = length; k-- > 0; index /= n) identifier[k] = CHAIN_CHARACTERS[index % n];
  return identifier;
}

bool readInteger(const std::string& text, int& value) {
  return boost::conversion::try_lexical_convert(text, value);
}

}  // namespace

Protein::Protein(vorn::ProteinStructure* structure) : Structure(), structure(structure) {
  forEachTraceAtom(*structure, [this](const vorn::Atom& atom) {
    coordinates.push_back(atom.point<double>());
    traceIdentifiers.push_back(identify(atom));
  });
  originalCoordinates = coordinates;
}

Identifier Protein::identify(const vorn::Atom& atom) {
  const vorn::Residue* residue = atom.getParent();
  return Identifier(atom.getIdentifier(), residue->getIdentifier(),
                    residue->getParent()->getIdentifier());
}

std::pair<int, int> Protein::getEndPoints(const std::vector<std::string>& fields) {
  int firstResidue = boost::lexical_cast<int>(fields[1]);
  int lastResidue = boost::lexical_cast<int>(fields[2]);
  std::vector<vorn::Atom> atoms = structure->getAtoms();
  int first = -1;
  int last = static_cast<int>(atoms.size());
  for (size_t i = 0; i < atoms.size(); i++) {
    Identifier id = identify(atoms[i]);
    int number = 0;
    if (id.getChainID() != fields[0] || !readInteger(id.getResidueID(), number)) continue;
    if (number == firstResidue) {
      first = static_cast<int>(i);
    } else if (number == lastResidue) {
      last = static_cast<int>(i);
      break;
    }
  }
  return {first, last};
}

std::vector<Identifier> Protein::mapToActualSegments(const std::vector<int>& boundaries) const {
  std::vector<const vorn::Atom*> atoms;
  forEachTraceAtom(*structure, [&atoms](const vorn::Atom& atom) { atoms.push_back(&atom); });
  std::vector<Identifier> ids;
  for (int b : boundaries) ids.push_back(identify(*atoms.at(b)));
  return ids;
}

std::string Protein::getControlPointChainID() const { return controlPointChainID; }

std::string Protein::getCurveChainID() const { return curveChainID; }

// ---------------------------------------------------------------------------
// Reconstruction

Segmentation Protein::reconstruct(const std::string& pdbFile, const std::string& outputFile,
                                  const CodeLengthMatrix& codeLengthMatrix,
                                  const std::vector<OptimalFit>& chosenFits,
                                  const std::vector<int>& boundaries,
                                  const std::string& controlString,
                                  const vorn::Matrix<double>& transformation) {
  std::vector<Identifier> ids = mapToActualSegments(boundaries);
  // From here on the structure shows every atom of its model, not only the
  // C-alpha atoms of the trace.
  structure->undoLastSelection();
  vorn::Matrix<double> inverse = transformation.inverse();
  // The two pseudo-atom chains enter the structure empty: their atoms, the
  // intermediate control points and the curve samples of every segment,
  // are written straight to the file from the curves (see
  // writeModifiedStructure). A long trace has thousands of segments and
  // millions of samples, which the tree would hold twice over.
  auto controlPointChain = std::make_shared<vorn::Chain>(controlPointChainID);
  auto curveChain = std::make_shared<vorn::Chain>(curveChainID);
  const size_t firstCurve = curves.size();
  curveControlPoints.push_back(originalCoordinates[0]);

  std::ofstream report;
  openOutputFile(report, outputFile, std::ios::out | std::ios::app);
  for (size_t i = 1; i < boundaries.size(); i++) {
    int segment = static_cast<int>(i);
    int start = boundaries[i - 1];
    int end = boundaries[i];
    // The ends of every curve are the C-alpha atoms as read, so neighbouring
    // curves meet exactly; only the intermediate points are mapped back.
    std::vector<vorn::Point<double>> polygon = {originalCoordinates[start]};
    mapControlPoints(chosenFits[i - 1], inverse, polygon);
    polygon.push_back(originalCoordinates[end]);
    curveControlPoints.push_back(originalCoordinates[end]);
    ReportRows::writeRow(report, segment, label(ids[i - 1]), label(ids[i]), end - start + 1,
                         codeLengthMatrix.get(start, end), polygon);

    curves.push_back(BezierCurve<double>(polygon));
  }
  addPseudoAtomChains(controlPointChain, curveChain);
  report.close();

  std::string name = extractName(pdbFile);
  writeModifiedStructure(name, controlPointChain, curveChain, firstCurve);
  createPymolScript(name, chosenFits, boundaries, controlString, ids);
  return Segmentation(static_cast<int>(coordinates.size()), curves);
}

// The segment's intermediate control points, mapped back to the frame of
// the file, appended to the polygon and to the control polygon of the whole
// reconstruction.
void Protein::mapControlPoints(const OptimalFit& fit, const vorn::Matrix<double>& inverse,
                               std::vector<vorn::Point<double>>& polygon) {
  const std::vector<vorn::Point<double>>& fitted = fit.getControlPoints();
  int intermediate = fit.getNumberOfControlPoints() - 2;
  for (int j = 1; j <= intermediate; j++) {
    vorn::Point<double> q = vorn::geometry::transform(fitted[j], inverse);
    polygon.push_back(q);
    curveControlPoints.push_back(q);
  }
}

// The pseudo-atom chains take the first identifiers the model does not use,
// "x" and "y" when free, so that a model with chains of those names still
// gets its curves. The library's own duplicate test decides what is taken.
void Protein::addPseudoAtomChains(const std::shared_ptr<vorn::Chain>& controlPointChain,
                                  const std::shared_ptr<vorn::Chain>& curveChain) {
  size_t candidate = 0;
  for (const auto& chain : {controlPointChain, curveChain}) {
    for (;; candidate++) {
      chain->setIdentifier(chainCandidate(candidate));
      try {
        structure->addChain(chain);
        break;
      } catch (const vorn::ExistenceError&) {
        // Taken by a chain of the model: try the next identifier.
      }
    }
    candidate++;
  }
  controlPointChainID = controlPointChain->getIdentifier();
  curveChainID = curveChain->getIdentifier();
}

// The intermediate control points of a segment's curve as the atoms "A1"
// and "A2" of the residue named after the segment in the control-point
// chain: pseudo-atoms made from a name alone, of serial number 0, written by
// the general formatter (there are two at most per segment). Pseudo-atom
// residues are numbered by the segment alone, so that viewers read them as
// numbers.
static void writeControlPoints(std::ostream& out, const std::shared_ptr<vorn::Chain>& chain,
                               int segment, const BezierCurve<double>& curve) {
  auto residue = std::make_shared<vorn::Residue>(std::to_string(segment));
  residue->setParent(chain.get());
  for (int j = 1; j < curve.getDegree(); j++) {
    std::shared_ptr<vorn::Atom> atom =
        pseudoAtom("A" + std::to_string(j), curve.getControlPoint(j));
    atom->setParent(residue.get());
    out << atom->formatPDBLine() << "\n";
  }
}

void Protein::writeRebuiltStructureAsMmcif() { mmcifOutput = true; }

void Protein::setModelNumber(const std::string& number) { modelNumber = number; }

namespace {

// Residue numbers of pseudo-atoms run up to the number of segments; the PDB
// columns hold four digits.
constexpr size_t PDB_SEGMENT_LIMIT = 9999;

}  // namespace
std::string Protein::rebuiltStructureFileName(const std::string& name, size_t segments) const {
  bool mmcif = mmcifOutput || segments > PDB_SEGMENT_LIMIT;
  return name + (mmcif ? ".modified.cif" : ".modified.pdb");
}

// The rebuilt structure in the input's format; a PDB file whose pseudo-atom
// residue numbers would overflow their columns goes to mmCIF instead, with
// a warning, rather than into a file whose columns have shifted.
void Protein::writeModifiedStructure(const std::string& name,
                                     const std::shared_ptr<vorn::Chain>& controlPointChain,
                                     const std::shared_ptr<vorn::Chain>& curveChain,
                                     size_t firstCurve) {
  const size_t segments = curves.size() - firstCurve;
  if (!mmcifOutput && segments > PDB_SEGMENT_LIMIT) {
    mmcifOutput = true;
    *console << "Warning: " << segments << " segments do not fit the PDB format; writing \""
             << outputFolder << name << ".modified.cif\" instead" << std::endl;
  }
  std::ofstream file;
  if (!openOutputFile(file, outputFolder + rebuiltStructureFileName(name, segments))) return;
  if (mmcifOutput) {
    writeModifiedMmcif(file, name, controlPointChain, curveChain, firstCurve);
  } else {
    writeModifiedPdb(file, controlPointChain, curveChain, firstCurve);
  }
}

namespace {

// Every atom the structure shows, in tree order (onAtom). Where the walk
// reaches the control-point chain or the curve chain, the curves from
// firstCurve on, one residue per segment, are handed over in their place
// (onCurve, told whether the chain holds the samples).
template <class OnAtom, class OnCurve>
void walkRebuiltStructure(const vorn::ProteinStructure& structure,
                          const vorn::Chain* controlPointChain, const vorn::Chain* curveChain,
                          const std::vector<BezierCurve<double>>& curves, size_t firstCurve,
                          OnAtom onAtom, OnCurve onCurve) {
  for (const vorn::Model& model : structure) {
    for (const vorn::Chain& chain : model) {
      if (&chain == controlPointChain || &chain == curveChain) {
        for (size_t i = firstCurve; i < curves.size(); i++) {
          onCurve(chain, &chain == curveChain, static_cast<int>(i - firstCurve + 1), curves[i]);
        }
        continue;
      }
      for (const vorn::Residue& residue : chain) {
        for (const vorn::Atom& atom : residue) onAtom(atom);
      }
    }
  }
}

}  // namespace

void Protein::writeModifiedPdb(std::ostream& file,
                               const std::shared_ptr<vorn::Chain>& controlPointChain,
                               const std::shared_ptr<vorn::Chain>& curveChain,
                               size_t firstCurve) const {
  CurveSampleBatch samples(curveChain->getIdentifier(), curves, firstCurve, threads);
  walkRebuiltStructure(
      *structure, controlPointChain.get(), curveChain.get(), curves, firstCurve,
      [&file](const vorn::Atom& atom) { file << atom.formatPDBLine() << "\n"; },
      [&](const vorn::Chain&, bool sampled, int segment, const BezierCurve<double>& curve) {
        if (sampled)
          file << samples.samplesOf(segment);
        else
          writeControlPoints(file, controlPointChain, segment, curve);
      });
}

// The same walk, written as one mmCIF table.
void Protein::writeModifiedMmcif(std::ostream& file, const std::string& name,
                                 const std::shared_ptr<vorn::Chain>& controlPointChain,
                                 const std::shared_ptr<vorn::Chain>& curveChain,
                                 size_t firstCurve) const {
  MmcifStructureWriter writer(file, name, modelNumber);
  walkRebuiltStructure(
      *structure, controlPointChain.get(), curveChain.get(), curves, firstCurve,
      [&writer](const vorn::Atom& atom) { writer.writeAtom(atom); },
      [&writer](const vorn::Chain& chain, bool sampled, int segment,
                const BezierCurve<double>& curve) {
        if (sampled)
          writer.writeCurveSamples(chain.getIdentifier(), segment, curve);
        else
          writer.writeControlPoints(chain.getIdentifier(), segment, curve);
      });
}

// ---------------------------------------------------------------------------
// Viewer script

Coordinates Protein::generateProteinColors(int n) const {
  Coordinates colors;
  for (const IntegerColor& color : generateSegmentColors(n)) {
    colors.push_back({color[0] / 255.0, color[1] / 255.0, color[2] / 255.0});
  }
  return colors;
}

namespace {

// The residue identifiers of every chain of the model that shows residues.
PymolSelection::ChainResidues residuesOf(const vorn::Model& model) {
  PymolSelection::ChainResidues residues;
  for (const vorn::Chain& chain : model) {
    if (chain.getNumberOfResidues() != 0) {
      residues[chain.getIdentifier()] = chain.getResidueIdentifiers();
    }
  }
  return residues;
}

}  // namespace

// The default model is read in place where the selection shows it, rather
// than copied with all its atoms.
PymolSelection::ChainResidues Protein::chainResidues() const {
  const std::string identifier = structure->getDefaultModelIdentifier();
  for (const vorn::Model& model : *structure) {
    if (model.getIdentifier() == identifier) return residuesOf(model);
  }
  return residuesOf(structure->getDefaultModel());
}

std::vector<Identifier> Protein::stretchIdentifiers(int start, int end) const {
  return std::vector<Identifier>(traceIdentifiers.begin() + start,
                                 traceIdentifiers.begin() + end + 1);
}

// Why the script cannot be written safely, or empty when it can: every text
// of the input that the script may name is checked, that is the structure
// name and the identifiers of the chains the trace runs through and of
// their residues.
std::string Protein::unsafeScriptText(const std::string& name,
                                      const PymolSelection::ChainResidues& residues,
                                      const std::vector<std::pair<int, int>>& stretches) const {
  if (!PymolSelection::isSafeName(name)) {
    return "the structure name \"" + name + "\" holds characters PyMOL would misread";
  }
  std::set<std::string> chains = {curveChainID};
  for (const auto& stretch : stretches) {
    for (int k = stretch.first; k <= stretch.second; k++) {
      chains.insert(traceIdentifiers[k].getChainID());
    }
  }
  for (const std::string& chain : chains) {
    if (!PymolSelection::isSafeChain(chain, mmcifOutput)) {
      return "the chain identifier \"" + chain + "\" is not one PyMOL can select";
    }
    auto found = residues.find(chain);
    if (found == residues.end()) continue;
    for (const std::string& residue : found->second) {
      if (!PymolSelection::isSafeResidue(residue, mmcifOutput)) {
        return "the residue identifier \"" + residue + "\" of chain \"" + chain +
               "\" is not one PyMOL can select";
      }
    }
  }
  return "";
}

static void writeScriptHead(std::ofstream& script, const std::string& name, bool mmcif) {
  script << "load " << name << (mmcif ? ".modified.cif\n" : ".modified.pdb\n") << "bg_color white\n"
         << "hide\n"
         << "show cartoon\n"
         << "set label_font_id, 10\n"
         << "set sphere_color, yellow\n";
}

void Protein::createPymolScript(const std::string& name, const std::vector<OptimalFit>&,
                                const std::vector<int>& boundaries, const std::string&,
                                const std::vector<Identifier>&) {
  std::vector<std::pair<int, int>> stretches;
  for (size_t k = 1; k < boundaries.size(); k++) {
    stretches.emplace_back(boundaries[k - 1], boundaries[k]);
  }
  writeViewerScript(name, stretches);
}

void Protein::writeViewerScript(const std::string& name,
                                const std::vector<std::pair<int, int>>& stretches) {
  int segments = static_cast<int>(stretches.size());
  Coordinates colors;
  if (reportColours) {
    for (int s = 1; s <= segments; s++) {
      IntegerColor color = SegmentPalette::componentsOf(s);
      colors.push_back({color[0] / 255.0, color[1] / 255.0, color[2] / 255.0});
    }
  } else {
    colors = generateProteinColors(segments);
  }
  std::string path = outputFolder + name + ".pml";
  PymolSelection::ChainResidues residues = chainResidues();
  std::string problem = segments < 1 ? "" : unsafeScriptText(name, residues, stretches);
  if (!problem.empty()) {
    *console << "Warning: viewer script \"" << path << "\" not written: " << problem << std::endl;
    return;
  }

  std::ofstream script;
  openOutputFile(script, path);
  *console << "Generating Pymol visualization \"" << path << "\" ..." << std::flush;
  writeScriptHead(script, name, mmcifOutput);
  PymolSelection selection(residues);
  std::string curveChain = PymolSelection::chainTerm(curveChainID);
  for (int s = 1; s <= segments; s++) {
    const auto& color = colors[s - 1];
    const auto& stretch = stretches[s - 1];
    script << "set_color c" << s << " = [" << color[0] << "," << color[1] << "," << color[2]
           << "]\n"
           << "select seg" << s << ", "
           << selection.ofStretch(stretchIdentifiers(stretch.first, stretch.second)) << "\n"
           << "select curve" << s << ", " << curveChain << " and resi " << s << "\n"
           << "show spheres, curve" << s << "\n"
           << "alter curve" << s << ", vdw=0.2\n"
           << "rebuild\n"
           << "color c" << s << ", seg" << s << "\n";
  }
  *console << " done" << std::endl;
}

// ---------------------------------------------------------------------------
// Rebuilding from curves fitted piece by piece

void Protein::rebuild(const std::string& name,
                      const std::vector<std::vector<vorn::Point<double>>>& polygons,
                      const std::vector<std::pair<int, int>>& stretches, bool writeStructure,
                      bool writeScript) {
  // From here on the structure shows every atom of its model, not only the
  // C-alpha atoms of the trace.
  structure->undoLastSelection();
  auto controlPointChain = std::make_shared<vorn::Chain>(controlPointChainID);
  auto curveChain = std::make_shared<vorn::Chain>(curveChainID);
  const size_t firstCurve = curves.size();
  for (const auto& polygon : polygons) curves.push_back(BezierCurve<double>(polygon));
  addPseudoAtomChains(controlPointChain, curveChain);
  if (writeStructure) writeModifiedStructure(name, controlPointChain, curveChain, firstCurve);
  if (writeScript) writeViewerScript(name, stretches);
}
