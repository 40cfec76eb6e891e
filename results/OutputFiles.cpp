/*
 * Opens and closes output files under one path prefix, with the policy fixed at construction by
 * whether an output directory was given. Call prepareFolder before the first open, since opening a
 * stream creates no folder, and finish after the last write.
 */
#include "results/OutputFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "libvorn/Printable.h"
#include "results/FileOutput.h"
#include "support/Refusal.h"

namespace {

[[noreturn]] void refuseFile(const std::string& path, const std::string& reason) {
  fail("cannot write \"" + vorn::printable(path) + "\": " + reason);
}

}  // namespace

OutputFiles::OutputFiles(const Parameters& parameters)
    : prefix(parameters.outputDirectory.empty() ? "./output/" : parameters.outputDirectory + "/"),
      named(!parameters.outputDirectory.empty()) {}

void OutputFiles::prepareFolder() const {
  if (!named) return;
  std::filesystem::path folder(prefix);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories reports no error for an existing regular file on
  // some library versions, so the result is checked as well.
  if (!error && std::filesystem::is_directory(folder, error)) return;
  std::string reason = error ? error.message() : "a file of that name is in the way";
  fail("cannot create the output folder \"" + vorn::printable(prefix.substr(0, prefix.size() - 1)) +
       "\": " + reason);
}

bool OutputFiles::open(std::ofstream& stream, const std::string& path) const {
  if (!named) return openOutputFile(stream, path);
  // Cleared so that a code left by an earlier call is not reported as the reason for this failure.
  errno = 0;
  stream.open(path, std::ios::out | std::ios::trunc);
  if (!stream.is_open()) refuseFile(path, errno ? std::strerror(errno) : "cannot open");
  return true;
}

void OutputFiles::finish(std::ofstream& stream, const std::string& path) const {
  if (!stream.is_open()) return;
  // Closing flushes the buffer, so a write error may show up first here; the check must follow it.
  stream.close();
  if (stream.fail()) refuseFile(path, "writing failed (disk full?)");
}
