#ifndef TRACEFIT_CORE_OUTPUTNAMES_H
#define TRACEFIT_CORE_OUTPUTNAMES_H

#include <map>
#include <set>
#include <string>
#include <vector>

// The names the outputs of a run of several structures take under its
// output folder, each told apart from every other of the run whatever the
// inputs are called: a structure's name is used once (letters compared
// without case, as some file systems compare them), none of its files takes
// the place of a folder of outputs, and no folder that of a file. A name
// taken is numbered on (-2, -3, ...) in the order the inputs come, so that
// the same inputs always get the same names.
class OutputNames {
 public:
  // Every ending a structure's output files may add to its name.
  explicit OutputNames(std::vector<std::string> fileEndings);

  // The name of a structure's outputs in a folder ("" for the output folder
  // itself, or one of folderFor's), from the stem wanted.
  std::string structureName(const std::string& folder, const std::string& stem);
  // The folder of an archive's outputs, directly under the output folder,
  // named like a structure (an archive and a file of one stem are told
  // apart).
  std::string archiveFolder(const std::string& stem);
  // The folder for a member's folders (a relative path) under its archive's
  // folder; the same member folders always give the same folder.
  std::string folderFor(const std::string& archiveFolder, const std::string& memberFolders);

 private:
  bool nameFree(const std::string& place) const;
  bool folderFree(const std::string& place) const;
  void takeName(const std::string& place);
  std::string folderPart(const std::string& parent, const std::string& part);

  std::vector<std::string> endings;
  // Places taken, letters in lower case: structure names, their files, and
  // folders.
  std::set<std::string> names;
  std::set<std::string> files;
  std::set<std::string> folders;
  // Member folders met so far, by their path as the archive names them.
  std::map<std::string, std::string> memberFolders;
};

#endif
