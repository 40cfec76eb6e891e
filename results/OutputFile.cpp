#include "results/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <utility>

namespace {

// Distinct names for the files of one process, on whatever thread.
std::atomic<unsigned long> temporaryCount{0};

std::string temporaryNameFor(const std::string& path) {
  std::filesystem::path final(path);
  std::string name = "." + final.filename().string() + ".partial-" + std::to_string(getpid()) +
                     "-" + std::to_string(temporaryCount++);
  return (final.parent_path() / name).string();
}

// Why the bytes did not reach the file. The stream keeps no error number,
// so one more byte is written at its end, which meets the same limit (a
// full disk, the file-size limit) and tells which.
std::string writeFailureOf(const std::string& path) {
  int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  const char probe = 0;
  const bool refused = ::write(descriptor, &probe, 1) != 1;
  const int error = errno;
  ::close(descriptor);
  return refused ? std::strerror(error) : "write failed";
}

}  // namespace

bool OutputFile::isTemporaryName(const std::string& fileName) {
  static const std::regex temporary(R"(\..+\.partial-[0-9]+-[0-9]+)");
  return std::regex_match(fileName, temporary);
}

OutputFile::OutputFile(std::string path) : finalPath(std::move(path)) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::refuse(const std::string& why) {
  failure = why;
  discard();
  return false;
}

// The final name is checked first, so that a file that could never be put
// in place is said before anything is written.
bool OutputFile::open() {
  std::error_code error;
  if (std::filesystem::is_directory(finalPath, error)) return refuse(std::strerror(EISDIR));
  if (access(finalPath.c_str(), W_OK) != 0 && errno != ENOENT) return refuse(std::strerror(errno));
  // Created exclusively and with the permissions any new file gets (the
  // umask applies), never over a file that is there already.
  for (int attempt = 0; attempt < 100; attempt++) {
    std::string candidate = temporaryNameFor(finalPath);
    int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) return refuse(std::strerror(errno));
    ::close(descriptor);
    temporaryPath = candidate;
    out.open(temporaryPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out.is_open()) return refuse(std::strerror(errno ? errno : EIO));
    return true;
  }
  return refuse("no free temporary name");
}

bool OutputFile::commit() {
  if (temporaryPath.empty()) return refuse(failure.empty() ? "not open" : failure);
  out.flush();
  if (!out) return refuse(writeFailureOf(temporaryPath));
  out.close();
  if (out.fail()) return refuse(writeFailureOf(temporaryPath));
  if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) {
    return refuse(std::strerror(errno));
  }
  temporaryPath.clear();
  return true;
}

void OutputFile::discard() {
  if (out.is_open()) out.close();
  if (temporaryPath.empty()) return;
  std::remove(temporaryPath.c_str());
  temporaryPath.clear();
}
