#include "results/OutputFolder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "libvorn/Printable.h"
#include "support/Refusal.h"

namespace {

std::string quoted(const std::string& path) { return "\"" + vorn::printable(path) + "\""; }

}  // namespace

OutputFolder::OutputFolder(const std::string& outputDirectory, std::ostream& console,
                           bool classicLines)
    : prefix(outputDirectory.empty() ? "./output/" : outputDirectory + "/"),
      userNamed(!outputDirectory.empty()),
      console(console),
      classicLines(classicLines) {}

void OutputFolder::prepare() const {
  if (!userNamed) return;
  std::filesystem::path folder(prefix);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories reports no error for an existing regular file on
  // some library versions, so the result is checked as well.
  if (!error && std::filesystem::is_directory(folder, error)) return;
  std::string reason = error ? error.message() : "a file of that name is in the way";
  fail("cannot create the output folder " + quoted(prefix.substr(0, prefix.size() - 1)) + ": " +
           reason,
       RefusalKind::OUTPUT);
}

bool OutputFolder::isInput(const std::string& path) const { return inputs && inputs->holds(path); }

// Checked before the first file is opened, so that such a run writes
// nothing at all rather than some of its files beside a lost input.
void OutputFolder::refuseReplacingInputs(const std::vector<std::string>& fileNames) const {
  if (!inputs) return;
  for (const std::string& fileName : fileNames) {
    const std::string output = path(fileName);
    if (const std::optional<std::string> input = inputs->inputAt(output)) {
      fail("cannot write " + quoted(output) + ": it would replace the input " + quoted(*input) +
               "; nothing was written",
           RefusalKind::REQUEST);
    }
  }
}

// The default folder's warning has always named the file alone. An input
// is never replaced: it may be read again, by this run or the user.
bool OutputFolder::open(OutputFile& file) {
  if (isInput(file.path())) {
    if (userNamed) {
      fail("cannot write " + quoted(file.path()) + ": it is an input of this run",
           RefusalKind::OUTPUT);
    }
    console << "Warning: cannot write \"" << file.path() << "\": it is an input of this run"
            << std::endl;
    noteLost(file.path());
    return false;
  }
  if (file.open()) return true;
  if (userNamed) {
    fail("cannot write " + quoted(file.path()) + ": " + file.reason(), RefusalKind::OUTPUT);
  }
  console << "Warning: cannot write \"" << file.path() << "\"" << std::endl;
  noteLost(file.path());
  return false;
}

bool OutputFolder::finish(OutputFile& file) {
  if (!file.commit()) return false;
  writtenPaths.push_back(file.path());
  return true;
}

bool OutputFolder::write(const std::string& path, const std::string& announce,
                         const Writer& writer) {
  OutputFile file(path);
  const bool opened = open(file);
  return complete(file, opened, announce, writer);
}

// The warning of a file lost while it was written follows its progress
// line, which it ends.
bool OutputFolder::complete(OutputFile& file, bool opened, const std::string& announce,
                            const Writer& writer) {
  if (!opened && !classicLines) return false;
  if (!announce.empty()) console << announce << " \"" << file.path() << "\" ..." << std::flush;
  bool written = false;
  if (opened) {
    writer(file.stream());
    written = finish(file);
  }
  const bool lostOnTheWay = opened && !written;
  if (!announce.empty()) console << (lostOnTheWay ? " failed" : " done") << std::endl;
  if (lostOnTheWay) {
    console << "Warning: cannot write " << quoted(file.path()) << ": " << file.reason()
            << std::endl;
    noteLost(file.path());
  }
  return written;
}

void OutputFolder::noteLost(const std::string& path) {
  if (std::find(lostPaths.begin(), lostPaths.end(), path) == lostPaths.end()) {
    lostPaths.push_back(path);
  }
}

void OutputFolder::refuseIfAnyLost() const {
  if (lostPaths.empty()) return;
  std::string list;
  for (const std::string& path : lostPaths) list += (list.empty() ? "" : ", ") + quoted(path);
  fail("files not written: " + list, RefusalKind::OUTPUT);
}
