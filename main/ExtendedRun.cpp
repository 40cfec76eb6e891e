/*
 * Takes one structure from reading through fitting to the requested outputs and closes with a
 * summary line. Reading fills the trace, fitting turns the trace into pieces, and the writers draw
 * on both, so the order of the first steps in run must hold. Text outputs share one open, write,
 * close sequence; the rebuilt structure is written by Protein and checked on disk afterwards.
 * Paths that hold a finished output collect in one list, which the last line prints.
 */
#include "main/ExtendedRun.h"

#include <filesystem>
#include <iostream>

#include "main/Driver.h"
#include "main/Support.h"
#include "main/TraceFit.h"
#include "results/FitReport.h"
#include "results/HtmlReport.h"
#include "results/Protein.h"
#include "segmentation/FitTotals.h"

// In these initializers the name parameters means the argument, not the member. The member is a
// copy, so what the reading records later stays in this object and does not reach the caller's
// parameters.
ExtendedRun::ExtendedRun(const Parameters& parameters)
    : parameters(parameters), files(parameters), name(extractName(parameters.pdbFile)) {}

// The outputs come in this fixed order, whatever the order in which they were asked for.
void ExtendedRun::run() {
  files.prepareFolder();
  readStructure();
  fit();
  if (parameters.wants("report")) writeReport();
  // The viewer script loads the rebuilt structure, so asking for the script
  // writes both.
  if (parameters.wants("structure") || parameters.wants("pymol")) writeRebuiltStructure();
  if (parameters.wants("json")) writeJson();
  if (parameters.wants("html")) writeHtml();
  printResult();
}

// Records the format, model and chains read in the parameters, which the
// report and the JSON result state.
void ExtendedRun::readStructure() {
  structure = readFittedStructure(parameters);
  // The structure stays a member after the trace is taken from it, because the rebuilding and the
  // HTML report still need it.
  trace = TraceResidue::listOf(*structure);
}

void ExtendedRun::fit() {
  std::cout << "Computing code length matrix ..." << std::flush;
  // The matrix and the segmentation are both finished when this returns, which is why the second
  // progress line below is printed complete with its "done".
  fits = TraceFit::fitPieces(parameters, trace);
  std::cout << " done\n";
  std::cout << "Computing the optimal segmentation ... done\n";
}

// A false result makes the calling writer return early, so that output is neither written nor
// listed.
bool ExtendedRun::openOutput(std::ofstream& stream, const std::string& path) {
  return files.open(stream, path);
}

void ExtendedRun::closeOutput(std::ofstream& stream, const std::string& path) {
  files.finish(stream, path);
  // Recorded only after finish has returned, so a file whose completion throws is not listed as
  // written.
  written.push_back(path);
}

void ExtendedRun::writeReport() {
  // Two or more counts to try make the run nonlinear: counts {0, 1} end the name in
  // "-nonlinear-fit.log", the single count {0} in "-linear-fit.log".
  bool nonlinear = parameters.controlPoints.size() >= 2;
  std::string path = files.path(name + (nonlinear ? "-nonlinear-fit" : "-linear-fit") + ".log");
  std::ofstream report;
  if (!openOutput(report, path)) return;
  std::cout << "Writing segmentation results to \"" << path << "\" ..." << std::flush;
  FitReport(parameters, trace, fits).write(report);
  closeOutput(report, path);
  std::cout << " done\n";
}

void ExtendedRun::writeRebuiltStructure() {
  // Flattens the pieces into two parallel lists with one entry per segment. Segment s lies between
  // boundaries s and s + 1, so boundaries 0, 12, 30 give the stretches (0, 12) and (12, 30), and
  // pieces of 2 and 3 segments give 5 entries in each list.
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
  if (parameters.inputFormat == "mmcif") protein.writeRebuiltStructureAsMmcif();
  protein.setModelNumber(parameters.fittedModel);
  // Built after the loop above because the structure's file name depends on the number of
  // polygons. The script stands last so that pop_back can drop it when only the structure was
  // asked for.
  std::vector<std::string> paths = {
      files.path(protein.rebuiltStructureFileName(name, polygons.size())),
      files.path(name + ".pml")};
  // The writers below warn and go on when a file cannot be opened; in a
  // folder the user named that must end the run, so each file is tried
  // first.
  if (!parameters.wants("pymol")) paths.pop_back();
  for (const std::string& path : paths) {
    std::ofstream probe;
    // Finished directly rather than through closeOutput: the probe is still empty and must not
    // count as written.
    if (openOutput(probe, path)) files.finish(probe, path);
  }
  protein.rebuild(name, polygons, stretches, true, parameters.wants("pymol"));
  for (const std::string& path : paths) {
    // With an error code these calls do not throw: a path that is gone counts as holding no text,
    // and removing it does nothing.
    std::error_code error;
    bool holdsText =
        std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) > 0;
    // A script refused for its identifiers leaves only the empty probe.
    if (!holdsText) std::filesystem::remove(path, error);
    if (holdsText) written.push_back(path);
  }
}

void ExtendedRun::writeJson() {
  std::string path = files.path(name + ".json");
  std::ofstream out;
  if (!openOutput(out, path)) return;
  std::cout << "Writing JSON results to \"" << path << "\" ..." << std::flush;
  JsonResult(parameters, trace, fits).write(out);
  closeOutput(out, path);
  std::cout << " done\n";
}

void ExtendedRun::writeHtml() {
  std::string path = files.path(name + ".html");
  std::ofstream out;
  if (!openOutput(out, path)) return;
  std::cout << "Writing HTML report to \"" << path << "\" ..." << std::flush;
  // The secondary structure comes from the structure that was read, not from the fit.
  HtmlReport(parameters, name, trace, fits, structure->getSecondaryStructure()).write(out);
  closeOutput(out, path);
  std::cout << " done\n";
}

void ExtendedRun::printResult() const {
  FitTotals totals(fits);
  std::cout << "Result: " << totals.segments << " segments in " << totals.pieces
            << (totals.pieces == 1 ? " piece" : " pieces") << ", " << totals.bitsPerResidue()
            << " bits per residue against " << totals.nullBitsPerResidue()
            << " for the null model; files written:";
  if (written.empty()) std::cout << " none";
  for (const std::string& path : written) std::cout << " " << path;
  std::cout << std::endl;
}
