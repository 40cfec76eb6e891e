#ifndef TRACEFIT_CORE_BATCHINPUTS_H
#define TRACEFIT_CORE_BATCHINPUTS_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/OutputNames.h"
#include "core/TarShard.h"

// One structure of a run of several: where it comes from, where its outputs
// go, and, for an input that cannot be fitted at all (a missing file, a link
// member of an archive, a damaged archive), how it ended.
struct BatchItem {
  // Its place among the run's inputs, from 0.
  size_t index = 0;
  // The input as the table names it: the path as given, or
  // "ARCHIVE.tar:member/name" for a member of a tar archive.
  std::string path;
  // True for an archive member, whose bytes are held here.
  bool inMemory = false;
  std::string bytes;
  // The folder of its outputs under the output folder ("" for the output
  // folder itself) and the name its output files take.
  std::string outputFolder;
  std::string outputName;
  // Set when the input ends before it is read: "missing", "failed" or
  // "refused", and why.
  std::string status;
  std::string message;
};

// The inputs of a run of several structures, in order: the files given on
// the command line, then the paths of the list (one a line; blank lines and
// lines starting with # are skipped, spaces around a path are not part of
// it), "-" standing for standard input (its outputs named "stdin"). A tar
// archive (.tar, .tar.gz, .tgz) stands for each of its members
// that is a structure file (.pdb, .ent or .cif, plain or .gz), read in turn
// without unpacking; its other members are skipped and counted. Every input
// receives an output name of its own: its file's stem, or
// ARCHIVE/member/folders/stem for a member, with the run's suffix for its
// model and chains (core/SelectionSuffix.h), made safe to write under the
// output folder and told apart from every other (core/OutputNames.h). The
// names of the files given and listed are known from the start. Several
// threads may take inputs at once.
class BatchInputs {
 public:
  // Refuses a list file that cannot be read ("-" is standard input).
  BatchInputs(const std::vector<std::string>& files, const std::string& listPath,
              std::string nameSuffix);
  ~BatchInputs();

  // The next input; false when none is left.
  bool next(BatchItem& item);

  // Archive members that are not structure files, skipped.
  size_t skippedMembers() const;
  // The files given and listed (archives among them), as given.
  const std::vector<std::string>& files() const { return paths; }
  // Whether the file of that place in files() is read as a tar archive,
  // and the name its outputs take (the folder of an archive's).
  bool isArchive(size_t file) const { return archives[file]; }
  const std::string& outputName(size_t file) const { return names[file]; }

  // Whether a name ends as a structure file does (.pdb, .ent, .cif, plain or
  // .gz, in any case).
  static bool isStructureFileName(const std::string& name);
  static bool isArchiveName(const std::string& name);

 private:
  bool nextLocked(BatchItem& item);
  bool nextMember(BatchItem& item);
  void readPaths(const std::string& listPath);
  void openArchive(const std::string& path, const std::string& folder);
  void startItem(BatchItem& item, const std::string& path);
  void readStandardInput(BatchItem& item);
  void nameFiles();

  std::mutex guard;
  std::vector<std::string> paths;
  std::vector<bool> archives;
  std::vector<std::string> names;
  // Added to every structure's stem: the run's model and chains.
  std::string suffix;
  OutputNames outputNames;
  size_t nextPath = 0;
  size_t nextIndex = 0;
  size_t skipped = 0;
  // The archive being read, its path as given and its output folder.
  std::unique_ptr<TarShard> archive;
  std::string archivePath;
  std::string archiveFolder;
  bool archiveProblemTold = false;
};

#endif
