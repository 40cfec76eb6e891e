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
#include "results/OutputFile.h"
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

// ---------------------------------------------------------------------------
// Reconstruction

Segmentation Protein::reconstruct(const std::string& pdbFile, const std::string& outputFile,
                                  const CodeLengthMatrix& codeLengthMatrix,
                                  const std::vector<OptimalFit>& chosenFits,
                                  const std::vector<int>& boundaries, const std::string&,
                                  const vorn::Matrix<double>& transformation) {
  std::vector<Identifier> ids = mapToActualSegments(boundaries);
  // From here on the structure shows every atom of its model, not only the
  // C-alpha atoms of the trace.
  structure->undoLastSelection();
  vorn::Matrix<double> inverse = transformation.inverse();
  firstCurve = curves.size();
  stretches.clear();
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
    stretches.emplace_back(start, end);
  }
  addPseudoAtomChains();
  report.close();

  writeFilesOfReconstruction(extractName(pdbFile));
  return Segmentation(static_cast<int>(coordinates.size()), curves);
}

// The rebuilt structure and the viewer script in ./output/, each file that
// cannot be written skipped with a warning. The script's progress line is
// shown even then, as it always was.
void Protein::writeFilesOfReconstruction(const std::string& name) {
  const std::string structurePath = "./output/" + rebuiltStructureFileName(name);
  const std::string notice = formatNotice(structurePath);
  if (!notice.empty()) std::cout << notice << std::endl;
  OutputFile rebuilt(structurePath);
  if (openStagedFile(rebuilt)) {
    writeRebuiltStructure(rebuilt.stream(), name);
    commitStagedFile(rebuilt);
  }
  const std::string scriptPath = "./output/" + name + ".pml";
  const std::string problem = viewerScriptProblem(name);
  if (!problem.empty()) {
    std::cout << "Warning: viewer script \"" << scriptPath << "\" not written: " << problem
              << std::endl;
    return;
  }
  OutputFile script(scriptPath);
  const bool opened = openStagedFile(script);
  std::cout << "Generating Pymol visualization \"" << scriptPath << "\" ..." << std::flush;
  if (opened) {
    writeViewerScript(script.stream(), name);
    commitStagedFile(script);
  }
  std::cout << " done" << std::endl;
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
// Both enter the structure empty: their atoms, the intermediate control
// points and the curve samples of every segment, are written straight from
// the curves. A long trace has thousands of segments and millions of
// samples, which the tree would hold twice over.
void Protein::addPseudoAtomChains() {
  controlPointChain = std::make_shared<vorn::Chain>("x");
  curveChain = std::make_shared<vorn::Chain>("y");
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
}

std::string Protein::getControlPointChainID() const {
  return controlPointChain ? controlPointChain->getIdentifier() : "x";
}

std::string Protein::getCurveChainID() const {
  return curveChain ? curveChain->getIdentifier() : "y";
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

namespace {

// Residue numbers of pseudo-atoms run up to the number of segments; the PDB
// columns hold four digits.
constexpr size_t PDB_SEGMENT_LIMIT = 9999;

}  // namespace

// The rebuilt structure is written in the input's format; a PDB file whose
// pseudo-atom residue numbers would overflow their columns goes to mmCIF
// instead, with a warning, rather than into a file whose columns have
// shifted.
bool Protein::writesMmcif() const {
  return options.format == vorn::StructureFormat::MMCIF ||
         curves.size() - firstCurve > PDB_SEGMENT_LIMIT;
}

std::string Protein::rebuiltStructureFileName(const std::string& name) const {
  return name + (writesMmcif() ? ".modified.cif" : ".modified.pdb");
}

std::string Protein::formatNotice(const std::string& path) const {
  const size_t segments = curves.size() - firstCurve;
  if (options.format == vorn::StructureFormat::MMCIF || segments <= PDB_SEGMENT_LIMIT) return "";
  return "Warning: " + std::to_string(segments) +
         " segments do not fit the PDB format; writing \"" + path + "\" instead";
}

void Protein::writeRebuiltStructure(std::ostream& out, const std::string& name) const {
  if (writesMmcif()) {
    writeModifiedMmcif(out, name);
  } else {
    writeModifiedPdb(out);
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

void Protein::writeModifiedPdb(std::ostream& file) const {
  CurveSampleBatch samples(curveChain->getIdentifier(), curves, firstCurve, options.threads);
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
void Protein::writeModifiedMmcif(std::ostream& file, const std::string& name) const {
  MmcifStructureWriter writer(file, name, options.modelNumber);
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

// Every text of the input that the script may name is checked: the
// structure name and the identifiers of the chains the trace runs through
// and of their residues.
std::string Protein::viewerScriptProblem(const std::string& name) const {
  if (stretches.empty()) return "";
  if (!PymolSelection::isSafeName(name)) {
    return "the structure name \"" + name + "\" holds characters PyMOL would misread";
  }
  const bool mmcif = writesMmcif();
  PymolSelection::ChainResidues residues = chainResidues();
  std::set<std::string> chains = {getCurveChainID()};
  for (const auto& stretch : stretches) {
    for (int k = stretch.first; k <= stretch.second; k++) {
      chains.insert(traceIdentifiers[k].getChainID());
    }
  }
  for (const std::string& chain : chains) {
    if (!PymolSelection::isSafeChain(chain, mmcif)) {
      return "the chain identifier \"" + chain + "\" is not one PyMOL can select";
    }
    auto found = residues.find(chain);
    if (found == residues.end()) continue;
    for (const std::string& residue : found->second) {
      if (!PymolSelection::isSafeResidue(residue, mmcif)) {
        return "the residue identifier \"" + residue + "\" of chain \"" + chain +
               "\" is not one PyMOL can select";
      }
    }
  }
  return "";
}

Coordinates Protein::segmentColours() const {
  const int segments = static_cast<int>(stretches.size());
  if (!options.reportColours) return generateProteinColors(segments);
  Coordinates colours;
  for (int s = 1; s <= segments; s++) {
    IntegerColor colour = SegmentPalette::componentsOf(s);
    colours.push_back({colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0});
  }
  return colours;
}

static void writeScriptHead(std::ostream& script, const std::string& name, bool mmcif) {
  script << "load " << name << (mmcif ? ".modified.cif\n" : ".modified.pdb\n") << "bg_color white\n"
         << "hide\n"
         << "show cartoon\n"
         << "set label_font_id, 10\n"
         << "set sphere_color, yellow\n";
}

void Protein::writeViewerScript(std::ostream& script, const std::string& name) const {
  Coordinates colors = segmentColours();
  writeScriptHead(script, name, writesMmcif());
  PymolSelection selection(chainResidues());
  std::string curveChainTerm = PymolSelection::chainTerm(getCurveChainID());
  for (size_t s = 1; s <= stretches.size(); s++) {
    const auto& color = colors[s - 1];
    const auto& stretch = stretches[s - 1];
    script << "set_color c" << s << " = [" << color[0] << "," << color[1] << "," << color[2]
           << "]\n"
           << "select seg" << s << ", "
           << selection.ofStretch(stretchIdentifiers(stretch.first, stretch.second)) << "\n"
           << "select curve" << s << ", " << curveChainTerm << " and resi " << s << "\n"
           << "show spheres, curve" << s << "\n"
           << "alter curve" << s << ", vdw=0.2\n"
           << "rebuild\n"
           << "color c" << s << ", seg" << s << "\n";
  }
}

// ---------------------------------------------------------------------------
// Rebuilding from curves fitted piece by piece

void Protein::rebuild(const std::vector<std::vector<vorn::Point<double>>>& polygons,
                      const std::vector<std::pair<int, int>>& fittedStretches,
                      const RebuildOptions& rebuildOptions) {
  options = rebuildOptions;
  // From here on the structure shows every atom of its model, not only the
  // C-alpha atoms of the trace.
  structure->undoLastSelection();
  firstCurve = curves.size();
  for (const auto& polygon : polygons) curves.push_back(BezierCurve<double>(polygon));
  stretches = fittedStretches;
  addPseudoAtomChains();
}
