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
    present.insert(*identity);
  } else {
    absent.insert(placeOf(path));
  }
}

bool InputFiles::holds(const std::string& path) const {
  std::optional<FileIdentity> identity = FileIdentity::of(path);
  if (identity) return present.count(*identity) != 0;
  return !absent.empty() && absent.count(placeOf(path)) != 0;
}
