#ifndef TRACEFIT_RESULTS_FOLDERLOCK_H
#define TRACEFIT_RESULTS_FOLDERLOCK_H

#include <string>

// An advisory lock on the file ".tracefit.lock" in an output folder, held
// while the object lives, so that two runs do not write one folder at once:
// a run of several structures, which owns the folder's tables and removes
// earlier runs' files, holds it alone; runs of one structure, which write
// their own files only, may share it. The system releases the lock when the
// process ends, however it ends; a run that ends normally removes the file
// when no other run holds it.
class FolderLock {
 public:
  enum class Mode { SHARED, EXCLUSIVE };

  // Refuses the run, in one line, while another run holds the lock in a way
  // that excludes this one. A folder in which the lock file cannot be made
  // (read-only) is not locked: no run can write there either.
  FolderLock(const std::string& folder, Mode mode);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // The lock file's name in the folder.
  static const char* const FILE_NAME;

 private:
  bool lockOpenFile(int mode);

  std::string path;
  int descriptor = -1;
};

#endif
