#ifndef TRACEFIT_RESULTS_FILEIDENTITY_H
#define TRACEFIT_RESULTS_FILEIDENTITY_H

#include <sys/types.h>

#include <optional>
#include <string>
#include <tuple>

// Which file a path names, whatever the path (links, "..", another spelling
// of the same folder): its device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;

  // The file at the path, following links; none when there is no file.
  static std::optional<FileIdentity> of(const std::string& path);

  bool operator<(const FileIdentity& other) const {
    return std::tie(device, inode) < std::tie(other.device, other.inode);
  }
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

#endif
