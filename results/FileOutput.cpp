#include "results/FileOutput.h"

#include <iostream>
#include <mutex>
#include <set>

namespace {

// Pieces of a trace may be fitted on several threads at once.
std::mutex guard;
// The paths that could not be opened.
std::set<std::string> reported;

// Says once for each path that it cannot be written.
void warnOnce(const std::string& path, const std::string& reason) {
  std::lock_guard<std::mutex> lock(guard);
  if (reported.insert(path).second) {
    std::cout << "Warning: cannot write \"" << path << "\"" << reason << std::endl;
  }
}

}  // namespace

bool openStagedFile(OutputFile& file) {
  if (file.open()) return true;
  warnOnce(file.path(), "");
  return false;
}

bool commitStagedFile(OutputFile& file) {
  if (file.commit()) return true;
  warnOnce(file.path(), ": " + file.reason());
  return false;
}

bool openOutputFile(std::ofstream& stream, const std::string& path, std::ios::openmode mode) {
  stream.open(path, mode);
  if (stream.is_open()) return true;
  warnOnce(path, "");
  return false;
}

void writeToFile(const Coordinates& coordinates, const char* path) {
  std::ofstream file;
  if (!openOutputFile(file, path)) return;
  for (const auto& point : coordinates) {
    file << point[0] << " " << point[1] << " " << point[2] << " " << std::endl;
  }
}

void errorLog(const std::vector<std::string>& entries) {
  std::ofstream file;
  if (!openOutputFile(file, "./errors.log", std::ios::out | std::ios::app)) return;
  for (const auto& entry : entries) file << entry << "\t";
  file << std::endl;
}
