/*
 * Hands out the structures of a run one at a time, to whichever thread asks. The constructor
 * gathers the paths and names each one; after that, next() walks them under a lock and opens an
 * archive only when its turn comes. While an archive is open its members are drained before the
 * next path is looked at. An input that cannot be fitted still comes out as an item, with a status
 * and a message, so that it gets its row.
 */
#include "core/BatchInputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "core/StructureInput.h"
#include "libvorn/FieldText.h"
#include "libvorn/Printable.h"
#include "results/OutputTable.h"
#include "support/Refusal.h"
#include "support/StructureName.h"

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool endsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empty for a name without a slash; "a/b/c.pdb" gives "a/b".
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The stem the outputs of a file take, as a run of the one file names them
// before its suffix.
std::string stemOf(const std::string& path) {
  std::string stem = extractName(baseName(path));
  return stem.empty() ? "structure" : stem;
}

void readList(std::istream& list, std::vector<std::string>& paths) {
  std::string line;
  while (std::getline(list, line)) {
    std::string path = vorn::trimmed(line);
    // Tested after trimming, so an indented # line is skipped too.
    if (!path.empty() && path[0] != '#') paths.push_back(path);
  }
}

// Every ending of a structure's output files, whatever the run asks for,
// so that a structure's name does not depend on the outputs asked for.
std::vector<std::string> outputFileEndings() {
  std::vector<std::string> endings;
  for (const OutputKind& output : structureOutputs()) {
    endings.insert(endings.end(), output.suffixes.begin(), output.suffixes.end());
  }
  return endings;
}

}  // namespace

// The paths given come first and the list's are appended; naming waits until both are in, because
// it runs once over the full list.
BatchInputs::BatchInputs(const std::vector<std::string>& files, const std::string& listPath,
                         std::string nameSuffix)
    : paths(files), suffix(std::move(nameSuffix)), outputNames(outputFileEndings()) {
  readPaths(listPath);
  nameFiles();
}

void BatchInputs::readPaths(const std::string& listPath) {
  if (listPath.empty()) return;
  if (listPath == "-") {
    readList(std::cin, paths);
    return;
  }
  // The error_code overloads report a failure as false instead of throwing, so a bad path ends in
  // the refusal below.
  std::error_code error;
  if (!std::filesystem::is_regular_file(listPath, error)) {
    fail("cannot read the list of inputs \"" + vorn::printable(listPath) +
             "\": " + (std::filesystem::exists(listPath, error) ? "not a file" : "no such file"),
         RefusalKind::REQUEST);
  }
  std::ifstream list(listPath);
  if (!list) {
    fail("cannot read the list of inputs \"" + vorn::printable(listPath) + "\"",
         RefusalKind::REQUEST);
  }
  readList(list, paths);
}

BatchInputs::~BatchInputs() = default;

bool BatchInputs::isStructureFileName(const std::string& name) {
  std::string lower = lowered(name);
  // Only one ".gz" is taken off: "1ABC.CIF.GZ" becomes "1abc.cif" and passes.
  if (endsWith(lower, ".gz")) lower.resize(lower.size() - 3);
  return endsWith(lower, ".pdb") || endsWith(lower, ".ent") || endsWith(lower, ".cif");
}

bool BatchInputs::isArchiveName(const std::string& name) {
  const std::string lower = lowered(name);
  return endsWith(lower, ".tar") || endsWith(lower, ".tar.gz") || endsWith(lower, ".tgz");
}

// Read without the lock, so the count is final only once no thread is still calling next().
size_t BatchInputs::skippedMembers() const { return skipped; }

// A path is read as an archive when it names one that is there (a missing
// one is a missing input like any other).
void BatchInputs::nameFiles() {
  for (const std::string& path : paths) {
    std::error_code error;
    const bool archive = isArchiveName(path) && std::filesystem::exists(path, error) &&
                         !std::filesystem::is_directory(path, error);
    archives.push_back(archive);
    const std::string stem = path == STANDARD_INPUT ? "stdin" : stemOf(path);
    // Pushed in step with the archives flag, so one index serves paths, archives and names. An
    // archive's folder goes without the suffix, which its members' names get instead.
    names.push_back(archive ? outputNames.archiveFolder(stem)
                            : outputNames.structureName("", stem + suffix));
  }
}

// The lock is held while a member or standard input is read, since the open archive and the
// counters are shared by all callers.
bool BatchInputs::next(BatchItem& item) {
  std::lock_guard<std::mutex> lock(guard);
  return nextLocked(item);
}

bool BatchInputs::nextLocked(BatchItem& item) {
  for (;;) {
    // A false return has closed the archive, so the loop moves on to the next path.
    if (archive && nextMember(item)) return true;
    if (nextPath == paths.size()) return false;
    const size_t file = nextPath++;
    const std::string& path = paths[file];
    if (archives[file]) {
      openArchive(path, names[file]);
      continue;
    }
    startItem(item, path);
    item.outputName = names[file];
    if (path == STANDARD_INPUT) {
      readStandardInput(item);
      return true;
    }
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
      // The item is still returned, and keeps its place in the order.
      item.status = "missing";
      item.message = "no such structure file";
    }
    return true;
  }
}

// Read whole when its turn comes, as an archive's member is: standard input
// can be read only once.
void BatchInputs::readStandardInput(BatchItem& item) {
  std::ostringstream text;
  text << std::cin.rdbuf();
  item.bytes = text.str();
  item.inMemory = true;
  if (!std::cin.bad() && !item.bytes.empty()) return;
  item.status = "failed";
  item.message = item.bytes.empty() ? "standard input is empty" : "cannot read standard input";
}

void BatchInputs::startItem(BatchItem& item, const std::string& path) {
  // Callers reuse one item, so the last input's bytes and status must be cleared. An index is
  // spent only on an item that is returned, which keeps the indices without gaps; BatchRun::record
  // waits for each in turn.
  item = BatchItem();
  item.index = nextIndex++;
  item.path = path;
}

void BatchInputs::openArchive(const std::string& path, const std::string& folder) {
  archive = std::make_unique<TarShard>(path);
  archivePath = path;
  archiveFolder = folder;
  archiveProblemTold = false;
}

// The archive's next structure member, or the row of an archive that breaks
// off; false once the archive is done with.
bool BatchInputs::nextMember(BatchItem& item) {
  TarMember member;
  while (archive->next(member)) {
    if (member.kind == TarMember::Kind::DIRECTORY) continue;
    if (!isStructureFileName(member.name)) {
      skipped++;
      continue;
    }
    startItem(item, archivePath + ":" + member.name);
    // The row shows the member's name as stored, while the folder and file name are built from the
    // safe form.
    const std::string safe = TarShard::safePath(member.name);
    const std::string folder = outputNames.folderFor(archiveFolder, folderOf(safe));
    item.outputFolder = folder;
    item.outputName = outputNames.structureName(folder, stemOf(safe) + suffix);
    if (member.kind == TarMember::Kind::LINK) {
      item.status = "refused";
      item.message = "a link, not a structure file: links in archives are not followed";
    } else if (member.kind != TarMember::Kind::FILE) {
      item.status = "refused";
      item.message = "not a regular file";
    } else if (!member.problem.empty()) {
      item.status = "failed";
      item.message = "cannot read the member: " + member.problem;
      // When the member's problem is also the archive's, this row has told it, and the end of the
      // archive adds no second one.
      archiveProblemTold = archive->problem() == member.problem;
    } else {
      item.inMemory = true;
      item.bytes = std::move(member.bytes);
    }
    return true;
  }
  const std::string problem = archive->problem();
  const bool tell = !problem.empty() && !archiveProblemTold;
  if (tell) {
    startItem(item, archivePath);
    item.outputFolder = archiveFolder;
    item.status = "failed";
    item.message = "cannot read the archive: " + problem;
  }
  // Closed even when a last row is returned, so the following call goes on to the next path.
  archive.reset();
  return tell;
}
