#include "results/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "libvorn/Printable.h"
#include "support/Refusal.h"

const char* const FolderLock::FILE_NAME = ".tracefit.lock";

namespace {

bool sameFile(int descriptor, const std::string& path) {
  struct stat opened, named;
  return fstat(descriptor, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, Mode mode)
    : path((folder.empty() || folder.back() == '/' ? folder : folder + "/") + FILE_NAME) {
  const int wanted = mode == Mode::EXCLUSIVE ? LOCK_EX : LOCK_SH;
  // The file may be removed by the run that held it between our opening it
  // and locking it: a lock on a file no longer in the folder locks nothing,
  // so the file is opened again.
  for (;;) {
    descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) return;
    if (!lockOpenFile(wanted)) {
      close(descriptor);
      descriptor = -1;
      fail("the output folder \"" + vorn::printable(folder) +
               "\" is in use by another tracefit run: wait for it to end or choose another "
               "--outdir",
           RefusalKind::REQUEST);
    }
    if (sameFile(descriptor, path)) return;
    close(descriptor);
  }
}

bool FolderLock::lockOpenFile(int mode) {
  int status;
  do {
    status = flock(descriptor, mode | LOCK_NB);
  } while (status != 0 && errno == EINTR);
  return status == 0;
}

// Only a run that can hold the lock alone may remove the file: a run still
// sharing it would otherwise hold a lock on a file no newcomer sees.
FolderLock::~FolderLock() {
  if (descriptor < 0) return;
  if (lockOpenFile(LOCK_EX)) unlink(path.c_str());
  close(descriptor);
}
