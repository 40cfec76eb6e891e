#ifndef TRACEFIT_FUZZ_SCRATCHFILE_H
#define TRACEFIT_FUZZ_SCRATCHFILE_H

// The fuzz targets hand their input to the reader as a file, as the tool
// does: one scratch directory per process, one file in it per input.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

// A fresh directory under /tmp, made once per process.
inline const std::string& scratchDirectory() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/tracefit-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return directory;
}

// Input that starts like a gzip stream (its first magic byte) is read as a
// compressed file, everything else as plain text; so damaged and truncated
// compressed streams are tried as well as text.
inline bool looksCompressed(const uint8_t* data, size_t size) { return size > 0 && data[0] == 0x1f; }

// Writes the bytes to <scratch>/<stem><extension>, with ".gz" added for
// compressed-looking input, and returns that path. A scratch file that
// cannot be written is a broken fuzzing set-up, not a finding of the code
// under test.
inline std::string writeScratchFile(const std::string& stem, const uint8_t* data, size_t size,
                                    const std::string& extension = ".pdb") {
  const std::string path = scratchDirectory() + "/" + stem + extension +
                           (looksCompressed(data, size) ? ".gz" : "");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
  return path;
}

}  // namespace fuzzing

#endif
