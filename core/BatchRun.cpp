#include "core/BatchRun.h"

#include <algorithm>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>
#include <filesystem>
#include <memory>
#include <sstream>

#include "core/FailureMessage.h"
#include "core/FileRun.h"
#include "core/SelectionSuffix.h"
#include "libvorn/Printable.h"
#include "libvorn/exceptions/ParserError.h"
#include "results/CurveDeviations.h"
#include "results/FolderLock.h"
#include "results/InputFiles.h"
#include "results/JsonResult.h"
#include "results/OutputFile.h"
#include "results/OutputFolder.h"
#include "results/OutputTable.h"
#include "segmentation/FitTotals.h"
#include "support/Refusal.h"
#include "support/WorkQueue.h"

namespace {

// The warning lines among a structure's progress lines, which a run of
// several keeps while it leaves out the rest.
std::string warningsIn(const std::string& console) {
  std::istringstream lines(console);
  std::string line, warnings;
  while (std::getline(lines, line)) {
    if (line.compare(0, 9, "Warning: ") == 0) warnings += line + "\n";
  }
  return warnings;
}

// The row of an archive that breaks off has a folder and no name.
std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty()) return folder + name;
  return folder + "/" + name;
}

}  // namespace

BatchRun::BatchRun(const RunRequest& request, std::ostream& console, std::ostream& notes)
    : parameters(request),
      console(console),
      notes(notes),
      tablePath((std::filesystem::path(parameters.outputDirectory) / setTables().back().fileName)
                    .string()) {}

int BatchRun::run() {
  BatchInputs inputs(parameters.inputs, parameters.inputList, selectionSuffix(parameters));
  // A structure's outputs must not replace an input read after it.
  auto files = std::make_shared<InputFiles>();
  for (const std::string& path : inputs.files()) files->add(path);
  parameters.inputFiles = std::move(files);
  refuseReplacingInputs(inputs);
  OutputFolder(parameters.outputDirectory, console).prepare();
  FolderLock alone(parameters.outputDirectory, FolderLock::Mode::EXCLUSIVE);
  removeEarlierTables();
  removeKilledRunsFiles();
  fitInputs(inputs);
  try {
    writeTable();
  } catch (const Refusal&) {
    printCounts(inputs.skippedMembers(), false);
    throw;
  }
  return printCounts(inputs.skippedMembers(), true);
}

// Before anything is written or removed: no table and no file of an input
// named from the start may take the place of an input. (A member of an
// archive is named as it is read; a file of its outputs that is an input is
// left unwritten then.)
void BatchRun::refuseReplacingInputs(const BatchInputs& inputs) const {
  OutputFolder folder(parameters.outputDirectory, console);
  folder.keepUntouched(parameters.inputFiles);
  std::vector<std::string> fileNames;
  for (const SetTableKind& kind : setTables()) fileNames.push_back(kind.fileName);
  for (size_t file = 0; file < inputs.files().size(); file++) {
    if (inputs.isArchive(file)) continue;
    for (const std::string& name : possibleFileNames(inputs.outputName(file), parameters)) {
      fileNames.push_back(name);
    }
  }
  folder.refuseReplacingInputs(fileNames);
}

// Tables an earlier run left in the folder would stand beside this run's
// files as if they described them, were this run stopped before its own are
// in place. They go in the reverse of the order they are written, the
// summary first, so that a run stopped between two never leaves a summary
// without its segments.
void BatchRun::removeEarlierTables() const {
  const std::vector<SetTableKind>& tables = setTables();
  for (auto kind = tables.rbegin(); kind != tables.rend(); ++kind) {
    std::error_code ignored;  // a table that cannot go cannot be written either
    std::filesystem::remove(std::filesystem::path(parameters.outputDirectory) / kind->fileName,
                            ignored);
  }
}

// A run killed while it wrote leaves its files' temporary copies; while
// this run holds the folder alone, no other run is writing any.
void BatchRun::removeKilledRunsFiles() const {
  std::error_code error;
  auto entry = std::filesystem::recursive_directory_iterator(parameters.outputDirectory, error);
  for (; !error && entry != std::filesystem::recursive_directory_iterator();
       entry.increment(error)) {
    if (!OutputFile::isTemporaryName(entry->path().filename().string())) continue;
    std::error_code ignored;  // one that cannot go stays, harmless under its name
    if (entry->is_regular_file(ignored)) std::filesystem::remove(entry->path(), ignored);
  }
}

// Each thread takes the next input as it is free, so that one large
// structure does not hold the others up; each structure is fitted on the
// thread that took it.
void BatchRun::fitInputs(BatchInputs& inputs) {
  const int threads = threadsFor(inputs);
  std::vector<std::exception_ptr> failures =
      runOnThreads(static_cast<size_t>(threads), threads, [&](size_t) {
        BatchItem item;
        while (inputs.next(item)) {
          std::string noted;
          SummaryRow row = fitOne(item, noted);
          record(item.index, std::move(row), std::move(noted));
        }
      });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// No more threads than inputs, when their number is known before the
// archives among them are read.
int BatchRun::threadsFor(const BatchInputs& inputs) const {
  const int granted = threadsGranted(parameters.threads);
  for (size_t file = 0; file < inputs.files().size(); file++) {
    if (inputs.isArchive(file)) return granted;
  }
  return static_cast<int>(
      std::min<size_t>(static_cast<size_t>(granted), std::max<size_t>(inputs.files().size(), 1)));
}

SummaryRow BatchRun::fitOne(BatchItem& item, std::string& noted) const {
  SummaryRow row;
  row.path = item.path;
  row.output = joined(item.outputFolder, item.outputName);
  row.status = item.status;
  row.message = item.message;
  if (!item.status.empty()) return row;

  Parameters one = parameters;
  one.extendedRun = true;
  one.threads = 1;
  one.pdbFile = item.path;
  one.outputDirectory =
      item.outputFolder.empty()
          ? parameters.outputDirectory
          : (std::filesystem::path(parameters.outputDirectory) / item.outputFolder).string();
  one.outputName = item.outputName;
  std::ostringstream quiet, said;
  // Read where they are: a copy would double the memory a member takes.
  boost::iostreams::stream<boost::iostreams::array_source> text(item.bytes.data(),
                                                                item.bytes.size());
  FileRun fileRun(one, quiet, said, item.inMemory ? &text : nullptr);
  try {
    fileRun.run();
    row.status = "ok";
    row.fitted = true;
    row.input = fileRun.inputFacts();
    row.fits = fileRun.pieceFits();
    row.deviations = CurveDeviations(fileRun.traceResidues(), row.fits).whole();
    row.segments = SummaryTable::segmentRowsOf(
        item.path, JsonResult(one, row.input, fileRun.traceResidues(), row.fits).pieces());
  } catch (...) {
    const Refusal refusal = refusalOfFailure(item.path);
    row.status = countsAsFailed(refusal) ? "failed" : "refused";
    row.message = consoleLine(refusal);
    removeEarlierOutputs(one);
  }
  noted = said.str() + warningsIn(quiet.str());
  return row;
}

// An input that cannot be read, or whose outputs could not be written, has
// failed; one read but turned down is refused.
bool BatchRun::countsAsFailed(const Refusal& refusal) {
  switch (refusal.kind()) {
    case RefusalKind::UNREADABLE:
    case RefusalKind::OUTPUT:
    case RefusalKind::FAULT: return true;
    default: return false;
  }
}

// The files an earlier run wrote for this structure would stand beside its
// row as if they were this run's: those of the outputs asked for go.
void BatchRun::removeEarlierOutputs(const Parameters& one) const {
  for (const OutputKind& output : structureOutputs()) {
    if (!one.wants(output.name)) continue;
    for (const std::string& suffix : output.suffixes) {
      const auto path = std::filesystem::path(one.outputDirectory) / (one.outputName + suffix);
      std::error_code ignored;  // nothing there, or nothing this run can change
      if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) continue;
      // An input is never removed, whatever its name.
      if (parameters.inputFiles && parameters.inputFiles->holds(path.string())) continue;
      std::filesystem::remove(path, ignored);
    }
  }
}

// Rows are printed in input order: a row that ends before an earlier one
// waits for it.
void BatchRun::record(size_t index, SummaryRow row, std::string noted) {
  std::lock_guard<std::mutex> lock(guard);
  waiting.emplace(index, std::make_pair(std::move(row), std::move(noted)));
  while (!waiting.empty() && waiting.begin()->first == table.size()) {
    auto& [finished, said] = waiting.begin()->second;
    notes << said << std::flush;
    printRow(finished);
    table.push_back(std::move(finished));
    waiting.erase(waiting.begin());
  }
}

void BatchRun::printRow(const SummaryRow& row) const {
  console << row.status << " \"" << vorn::printable(row.path) << "\"";
  if (row.fitted) {
    FitTotals totals(row.fits);
    console << ": " << totals.segments << " segments in " << totals.pieces
            << (totals.pieces == 1 ? " piece" : " pieces") << ", " << totals.bitsPerResidue()
            << " bits per residue";
  } else if (!row.message.empty()) {
    console << ": " << vorn::printable(row.message);
  }
  console << std::endl;
}

void BatchRun::writeTable() const {
  for (const SetTableKind& kind : setTables()) {
    const std::string path =
        (std::filesystem::path(parameters.outputDirectory) / kind.fileName).string();
    writeWhole(path, [this, &kind](std::ostream& out) { kind.write(out, table); });
  }
}

// Written under another name first, so that a run stopped on the way leaves
// no table that looks whole.
template <class Write>
void BatchRun::writeWhole(const std::string& path, Write write) const {
  OutputFile file(path);
  if (file.open()) {
    write(file.stream());
    if (file.commit()) return;
  }
  fail("cannot write \"" + vorn::printable(path) + "\": " + file.reason(), RefusalKind::OUTPUT);
}

int BatchRun::printCounts(size_t skippedMembers, bool tableWritten) const {
  std::map<std::string, size_t> counts = {{"ok", 0}, {"refused", 0}, {"failed", 0}, {"missing", 0}};
  for (const SummaryRow& row : table) counts[row.status]++;
  console << "Summary: " << table.size() << (table.size() == 1 ? " input" : " inputs") << ", "
          << counts["ok"] << " ok, " << counts["refused"] << " refused, " << counts["failed"]
          << " failed, " << counts["missing"] << " missing";
  if (skippedMembers) {
    console << "; " << skippedMembers
            << (skippedMembers == 1 ? " archive member" : " archive members")
            << " skipped (not structure files)";
  }
  if (tableWritten) {
    console << "; table written to \"" << vorn::printable(tablePath) << "\"" << std::endl;
  } else {
    console << "; table not written" << std::endl;
  }
  return !table.empty() && counts["ok"] == table.size() ? 0 : 1;
}
