/*
 * Hands out output names and folders that do not collide, comparing them without regard to case.
 * Each grant is recorded in the shared sets that later checks consult, so the names given depend
 * on the order of the calls.
 */
#include "core/OutputNames.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

namespace {

// Works byte by byte; the unsigned char parameter matters, since std::tolower is undefined for
// negative values other than EOF.
std::string folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string under(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The first of stem, stem-2, stem-3, ... that is free.
template <class Free>
std::string firstFree(const std::string& stem, Free isFree) {
  std::string name = stem;
  for (int count = 2; !isFree(name); count++) name = stem + "-" + std::to_string(count);
  return name;
}

}  // namespace

OutputNames::OutputNames(std::vector<std::string> fileEndings) : endings(std::move(fileEndings)) {}

// A name is refused if it was taken before or if one of its files would land on a folder: with an
// ending ".txt", a folder "a.txt" blocks the name "a".
bool OutputNames::nameFree(const std::string& place) const {
  const std::string key = folded(place);
  if (names.count(key)) return false;
  return std::none_of(endings.begin(), endings.end(), [&](const std::string& ending) {
    return folders.count(key + folded(ending));
  });
}

// Only files block a folder; one already in use as a folder does not.
bool OutputNames::folderFree(const std::string& place) const {
  return files.count(folded(place)) == 0;
}

void OutputNames::takeName(const std::string& place) {
  const std::string key = folded(place);
  names.insert(key);
  for (const std::string& ending : endings) files.insert(key + folded(ending));
}

std::string OutputNames::structureName(const std::string& folder, const std::string& stem) {
  const std::string name =
      firstFree(stem, [&](const std::string& name) { return nameFree(under(folder, name)); });
  takeName(under(folder, name));
  return name;
}

// The name must be free in both senses, as it is recorded both as a name with its files and as a
// folder.
std::string OutputNames::archiveFolder(const std::string& stem) {
  const std::string name =
      firstFree(stem, [&](const std::string& name) { return nameFree(name) && folderFree(name); });
  takeName(name);
  folders.insert(folded(name));
  return name;
}

// Walks the member's path part by part, `given` holding it as written and `folder` as granted. If
// a file holds "arc/a", the member folder "a/b" becomes "arc/a-2/b", and a later "a/c" finds
// "arc/a" in memberFolders and goes to "arc/a-2/c". An empty member folder gives the archive's
// own.
std::string OutputNames::folderFor(const std::string& archiveFolder,
                                   const std::string& memberFolder) {
  std::string folder = archiveFolder;
  std::string given = archiveFolder;
  std::istringstream parts(memberFolder);
  std::string part;
  while (std::getline(parts, part, '/')) {
    given += "/" + part;
    auto known = memberFolders.find(given);
    if (known == memberFolders.end()) {
      known = memberFolders.emplace(given, under(folder, folderPart(folder, part))).first;
    }
    folder = known->second;
  }
  return folder;
}

// A new folder in the parent: its name as wanted unless a file takes that
// place.
std::string OutputNames::folderPart(const std::string& parent, const std::string& part) {
  const std::string name =
      firstFree(part, [&](const std::string& name) { return folderFree(under(parent, name)); });
  folders.insert(folded(under(parent, name)));
  return name;
}
