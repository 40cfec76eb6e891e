#include "core/FileRun.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "core/ConfidentTrace.h"
#include "core/ConsoleProgress.h"
#include "core/StructureInput.h"
#include "core/TraceFit.h"
#include "libvorn/Printable.h"
#include "results/FileOutput.h"
#include "results/FitReport.h"
#include "results/HtmlReport.h"
#include "results/JsonResult.h"
#include "results/Protein.h"
#include "results/ReportAssets.h"
#include "segmentation/FitTotals.h"
#include "support/Refusal.h"
#include "support/StructureName.h"

FileRun::FileRun(const Parameters& parameters, std::ostream& console, std::ostream& notes,
                 std::istream* text)
    : parameters(parameters),
      console(console),
      notes(notes),
      text(text),
      classic(!parameters.extendedRun),
      files(parameters),
      name(parameters.outputName.empty() ? extractName(parameters.pdbFile)
                                         : parameters.outputName) {}

Segmentation FileRun::run() {
  if (classic)
    runClassic();
  else
    runExtended();
  refuseLostOutputs();
  return segmentation();
}

// Each file that could not be opened was warned about as it failed and the
// run went on to the others; a run that lost any of them must not end as a
// success.
void FileRun::refuseLostOutputs() const {
  if (unwritten.empty()) return;
  std::string list;
  for (const std::string& path : unwritten) {
    list += (list.empty() ? "\"" : ", \"") + vorn::printable(path) + "\"";
  }
  fail("files not written: " + list);
}

void FileRun::noteIfRefused(const std::string& path) {
  if (!outputFileRefused(path)) return;
  if (std::find(unwritten.begin(), unwritten.end(), path) == unwritten.end()) {
    unwritten.push_back(path);
  }
}

// The report is begun as soon as the trace is known, so that a report that
// cannot be written is said before the fit starts.
void FileRun::runClassic() {
  readStructure();
  startClassicReport();
  fit();
  finishClassicReport();
  writeRebuiltStructure();
}

void FileRun::runExtended() {
  // A report without its 3D view would be a lesser report than asked for;
  // the run stops before anything is written instead.
  if (parameters.wants("html") && ReportAssets::viewerLibrary().empty()) {
    fail("cannot write \"" + vorn::printable(files.path(name + ".html")) +
         "\": this build has no 3D viewer (node_modules/3dmol was missing when it was "
         "configured; run scripts/setup.sh and build again)");
  }
  files.prepareFolder();
  readStructure();
  noteLeftOutResidues();
  fit();
  if (parameters.wants("report")) writeReport();
  // The viewer script loads the rebuilt structure, so asking for the script
  // writes both.
  if (parameters.wants("structure") || parameters.wants("pymol")) writeRebuiltStructure();
  if (parameters.wants("json")) writeJson();
  if (parameters.wants("html")) writeHtml();
  printResult();
}

// The standard rule leaves out amino acids that are not among the standard
// residues (modified ones written as HETATM, D-amino acids): a run says so,
// once, on standard error, so that no residue vanishes without a word.
void FileRun::noteLeftOutResidues() const {
  const std::vector<vorn::ResidueLabel>& leftOut = input.polymerOnlyResidues;
  if (parameters.residueRule != vorn::ResidueRule::STANDARD || leftOut.empty()) return;
  const size_t shown = std::min<size_t>(leftOut.size(), 3);
  std::string first;
  for (size_t k = 0; k < shown; k++) {
    const vorn::ResidueLabel& residue = leftOut[k];
    first += (k ? ", " : "") + residue.name + " " +
             (residue.chain.empty() ? "' '" : residue.chain) + " " + residue.number;
  }
  if (shown < leftOut.size()) first += ", ...";
  notes << "Note: \"" << vorn::printable(parameters.pdbFile) << "\": " << leftOut.size()
        << (leftOut.size() == 1 ? " amino acid" : " amino acids")
        << " with a C-alpha atom left out (" << vorn::printable(first)
        << "); --residues polymer takes them" << std::endl;
}

void FileRun::readStructure() {
  structure = text ? readFittedStructure(parameters, input, *text, console)
                   : readFittedStructure(parameters, input, console);
  trace = takeTrace(parameters, *structure, input);
}

// The classic run shows the two timed steps as they run; the other runs
// show them once all pieces are fitted.
void FileRun::fit() {
  // The classic run names the matrix file without "./", as its warning shows.
  // A run given --outdir keeps all its diagnostic files there.
  const std::string& folder = parameters.outputDirectory;
  if (!folder.empty() && parameters.verbose == 1) {
    std::error_code ignored;  // a folder not made is warned about file by file
    std::filesystem::create_directories(std::filesystem::path(folder) / "experiments", ignored);
  }
  ConsoleProgress progress(
      classic, parameters.verbose == 1,
      folder.empty() ? "output/codeLengthBezier" : files.path("codeLengthBezier"), folder, console);
  if (!classic) console << "Computing code length matrix ..." << std::flush;
  fits = TraceFit::fitPieces(parameters, trace, progress);
  if (classic) return;
  console << " done\n";
  console << "Computing the optimal segmentation ... done\n";
}

std::string FileRun::reportPath() const {
  bool nonlinear = parameters.controlPoints.size() >= 2;
  return files.path(name + (nonlinear ? "-nonlinear-fit" : "-linear-fit") + ".log");
}

void FileRun::startClassicReport() {
  std::ofstream report;
  if (!openOutputFile(report, reportPath())) return;
  FitReport::writeRunHead(report, parameters, input, trace.size());
}

void FileRun::finishClassicReport() {
  std::string path = reportPath();
  console << "Writing segmentation results to \"" << path << "\" ...";
  std::ofstream report;
  if (openOutputFile(report, path, std::ios::out | std::ios::app)) {
    FitReport(parameters, input, trace, fits).writeBody(report);
  }
  noteIfRefused(path);
  console << " done\n";
}

Segmentation FileRun::segmentation() const {
  std::vector<BezierCurve<double>> curves;
  for (const PieceFit& fit : fits) {
    for (const auto& polygon : fit.controlPolygons) curves.emplace_back(polygon);
  }
  std::vector<vorn::Point<double>> points;
  for (const TraceResidue& residue : trace) points.push_back(residue.getPosition());
  Segmentation result(static_cast<int>(points.size()), curves);
  FitTotals totals(fits);
  result.setBitsPerResidue(totals.nullBitsPerResidue(), totals.bitsPerResidue());
  result.setCoordinates(points);
  result.setTime(totals.cpuSeconds, 0);
  return result;
}

bool FileRun::openOutput(std::ofstream& stream, const std::string& path) {
  if (files.open(stream, path)) return true;
  noteIfRefused(path);
  return false;
}

void FileRun::closeOutput(std::ofstream& stream, const std::string& path) {
  files.finish(stream, path);
  written.push_back(path);
}

// The file is opened in the output folder, written by `write` and recorded
// once complete, between the progress line's two halves.
template <class Write>
void FileRun::writeOutput(const std::string& path, const char* what, Write write) {
  std::ofstream out;
  if (!openOutput(out, path)) return;
  console << "Writing " << what << " to \"" << path << "\" ..." << std::flush;
  write(out);
  closeOutput(out, path);
  console << " done\n";
}

void FileRun::writeReport() {
  writeOutput(reportPath(), "segmentation results",
              [this](std::ostream& out) { FitReport(parameters, input, trace, fits).write(out); });
}

void FileRun::writeRebuiltStructure() {
  std::vector<std::vector<vorn::Point<double>>> polygons;
  std::vector<std::pair<int, int>> stretches;
  for (const PieceFit& fit : fits) {
    for (int s = 0; s < fit.segments(); s++) {
      polygons.push_back(fit.controlPolygons[s]);
      stretches.emplace_back(fit.boundaries[s], fit.boundaries[s + 1]);
    }
  }
  Protein protein(structure.get());
  protein.setOutputFolder(files.folder());
  if (input.format == "mmcif") protein.writeRebuiltStructureAsMmcif();
  protein.setModelNumber(input.model);
  protein.setConsole(console);
  protein.setThreads(parameters.threads);
  if (classic) {
    protein.rebuild(name, polygons, stretches, true, true);
    noteIfRefused(files.path(protein.rebuiltStructureFileName(name, polygons.size())));
    noteIfRefused(files.path(name + ".pml"));
    return;
  }
  protein.useReportColours();
  std::vector<std::string> paths = {
      files.path(protein.rebuiltStructureFileName(name, polygons.size())),
      files.path(name + ".pml")};
  // The writers below warn and go on when a file cannot be opened; in a
  // folder the user named that must end the run, so each file is tried
  // first.
  if (!parameters.wants("pymol")) paths.pop_back();
  for (const std::string& path : paths) {
    std::ofstream probe;
    if (openOutput(probe, path)) files.finish(probe, path);
  }
  protein.rebuild(name, polygons, stretches, true, parameters.wants("pymol"));
  for (const std::string& path : paths) {
    std::error_code error;
    bool holdsText =
        std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) > 0;
    // A script refused for its identifiers leaves only the empty probe.
    if (!holdsText) std::filesystem::remove(path, error);
    if (holdsText) written.push_back(path);
  }
}

void FileRun::writeJson() {
  writeOutput(files.path(name + ".json"), "JSON results",
              [this](std::ostream& out) { JsonResult(parameters, input, trace, fits).write(out); });
}

void FileRun::writeHtml() {
  writeOutput(files.path(name + ".html"), "HTML report", [this](std::ostream& out) {
    HtmlReport(parameters, input, name, trace, fits, structure->getSecondaryStructure()).write(out);
  });
}

void FileRun::printResult() const {
  FitTotals totals(fits);
  console << "Result: " << totals.segments << " segments in " << totals.pieces
          << (totals.pieces == 1 ? " piece" : " pieces") << ", " << totals.bitsPerResidue()
          << " bits per residue against " << totals.nullBitsPerResidue()
          << " for the null model; files written:";
  if (written.empty()) console << " none";
  for (const std::string& path : written) console << " " << path;
  console << std::endl;
}
