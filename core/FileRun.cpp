#include "core/FileRun.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "core/ConfidentTrace.h"
#include "core/ConsoleProgress.h"
#include "core/SelectionSuffix.h"
#include "core/StructureInput.h"
#include "core/TraceFit.h"
#include "libvorn/Printable.h"
#include "results/FitReport.h"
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
      files(parameters.outputDirectory, console, !parameters.extendedRun),
      name(parameters.outputName.empty()
               ? extractName(parameters.pdbFile) + selectionSuffix(parameters)
               : parameters.outputName) {
  files.keepUntouched(runInputs());
}

// A run of one structure file keeps that file; a run of several shares the
// files of all its inputs.
std::shared_ptr<const InputFiles> FileRun::runInputs() const {
  if (parameters.inputFiles || text) return parameters.inputFiles;
  auto inputs = std::make_shared<InputFiles>();
  inputs->add(parameters.pdbFile);
  return inputs;
}

Segmentation FileRun::run() {
  // A run of several checked every input against every output at its start.
  if (!parameters.inputFiles) {
    files.refuseReplacingInputs(possibleFileNames(name, parameters));
  }
  if (classic)
    runClassic();
  else
    runExtended();
  // Each file that could not be written was warned about as it failed and
  // the run went on to the others; a run that lost any of them must not end
  // as a success.
  files.refuseIfAnyLost();
  return segmentation();
}

// The report is begun as soon as the trace is known, so that a report that
// cannot be written is said before the fit starts.
void FileRun::runClassic() {
  readStructure();
  startClassicReport();
  fit();
  finishClassicReport();
  FittedStructure fitted = fittedStructure();
  for (const char* output : {"structure", "pymol"}) writeOutput(*findOutput(output), fitted);
}

void FileRun::runExtended() {
  refuseUnavailableOutputs();
  files.prepare();
  // A run of several holds its folder's lock for all its structures.
  if (files.named() && !parameters.inputFiles) {
    folderLock = std::make_unique<FolderLock>(parameters.outputDirectory, FolderLock::Mode::SHARED);
  }
  readStructure();
  noteLeftOutResidues();
  for (const std::string& note : input.confidenceNotes) notes << "Note: " << note << std::endl;
  fit();
  FittedStructure fitted = fittedStructure();
  for (const OutputKind& output : structureOutputs()) {
    if (writesOutput(output, parameters)) writeOutput(output, fitted);
  }
  printResult();
}

// An output this build cannot make stops the run before anything is
// written.
void FileRun::refuseUnavailableOutputs() const {
  for (const OutputKind& output : structureOutputs()) {
    if (!output.unavailable || !parameters.wants(output.name)) continue;
    const std::string reason = output.unavailable();
    if (reason.empty()) continue;
    fail("cannot write \"" + vorn::printable(files.path(name + output.suffixes.front())) +
             "\": " + reason,
         RefusalKind::OUTPUT);
  }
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

// Only runs that skip what they cannot read have anything to note here, so
// the classic run's streams stay as they were.
void FileRun::readStructure() {
  structure = text ? readFittedStructure(parameters, input, *text, console)
                   : readFittedStructure(parameters, input, console);
  for (const std::string& note : input.readerNotes) notes << "Note: " << note << std::endl;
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

FittedStructure FileRun::fittedStructure() {
  return FittedStructure(parameters, input, name, trace, fits, *structure);
}

// The classic report's file is opened before the fit and written after it.
void FileRun::startClassicReport() {
  const OutputKind& report = *findOutput("report");
  classicReport = std::make_unique<OutputFile>(files.path(report.fileName(fittedStructure())));
  classicReportOpen = files.open(*classicReport);
}

void FileRun::finishClassicReport() {
  const OutputKind& report = *findOutput("report");
  files.complete(*classicReport, classicReportOpen, report.announce, [this](std::ostream& out) {
    FitReport::writeRunHead(out, parameters, input, trace.size());
    FitReport(parameters, input, trace, fits).writeBody(out);
  });
  classicReport.reset();
}

// A problem with the input's text or a notice comes before the file.
void FileRun::writeOutput(const OutputKind& output, const FittedStructure& fitted) {
  const std::string path = files.path(output.fileName(fitted));
  const std::string problem = output.problem ? output.problem(fitted) : "";
  if (!problem.empty()) {
    console << "Warning: " << output.warnedAs << " \"" << path << "\" not written: " << problem
            << std::endl;
    return;
  }
  const std::string notice = output.notice ? output.notice(fitted, path) : "";
  if (!notice.empty()) console << notice << std::endl;
  files.write(path, output.announce,
              [&output, &fitted](std::ostream& out) { output.write(out, fitted); });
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

void FileRun::printResult() const {
  FitTotals totals(fits);
  console << "Result: " << totals.segments << " segments in " << totals.pieces
          << (totals.pieces == 1 ? " piece" : " pieces") << ", " << totals.bitsPerResidue()
          << " bits per residue against " << totals.nullBitsPerResidue()
          << " for the null model; files written:";
  if (files.written().empty()) console << " none";
  for (const std::string& path : files.written()) console << " " << path;
  console << std::endl;
  if (!classic) noteNullModelNotBeaten(totals);
}

// Curves that take no fewer bits than the null model describe the trace no
// better than its atoms' positions do: the structure is still reported, but
// its figures say little.
void FileRun::noteNullModelNotBeaten(const FitTotals& totals) const {
  if (totals.beatsNullModel()) return;
  notes << "Note: \"" << vorn::printable(parameters.pdbFile) << "\": the curves take "
        << totals.totalBits << " bits, no fewer than the null model's " << totals.nullBits
        << "; the trace may be too short or too irregular to be told in curves" << std::endl;
}
