/*
 * Files each input path in one of two maps when it is added, under its file identity if it has one
 * and otherwise under its normalized absolute path, and looks up a path by the same choice.
 */
#include "results/InputFiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The path made absolute first: of a path none of whose folders exist yet,
// weakly_canonical would keep the relative text.
std::string placeOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::filesystem::path place = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal().string() : place.string();
}

}  // namespace

void InputFiles::add(const std::string& path) {
  if (std::optional<FileIdentity> identity = FileIdentity::of(path)) {
    // emplace keeps the first entry, so of two paths to one file inputAt returns the one added
    // first.
    present.emplace(*identity, path);
  } else {
    absent.emplace(placeOf(path), path);
  }
}

std::optional<std::string> InputFiles::inputAt(const std::string& path) const {
  if (std::optional<FileIdentity> identity = FileIdentity::of(path)) {
    auto found = present.find(*identity);
    if (found != present.end()) return found->second;
    return std::nullopt;
  }
  if (absent.empty()) return std::nullopt;
  auto found = absent.find(placeOf(path));
  if (found != absent.end()) return found->second;
  return std::nullopt;
}
