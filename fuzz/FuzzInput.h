#ifndef TRACEFIT_FUZZ_FUZZINPUT_H
#define TRACEFIT_FUZZ_FUZZINPUT_H

// What the fuzz targets share: the name an input is read under, the bytes
// as a stream, and the scratch folder in which the run-road targets write.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace fuzzing {

// Input that starts like a gzip stream (its first magic byte) is read as
// compressed, everything else as plain text; so damaged and truncated
// compressed streams are tried as well as text.
inline bool looksCompressed(const uint8_t* data, size_t size) {
  return size > 0 && data[0] == 0x1f;
}

// The file name the input stands for: "input" and the extension, with ".gz"
// added for compressed-looking input. The PDB reader tells compression by it.
inline std::string inputName(const uint8_t* data, size_t size, const std::string& extension) {
  return "input" + extension + (looksCompressed(data, size) ? ".gz" : "");
}

inline std::istringstream inputStream(const uint8_t* data, size_t size) {
  return std::istringstream(std::string(reinterpret_cast<const char*>(data), size));
}

// Makes a fresh folder under /tmp with an output/ folder in it and makes it
// the working directory, as a run expects. A folder that cannot be made is
// a broken fuzzing set-up, not a finding of the code under test.
inline void enterRunDirectory() {
  char pattern[] = "/tmp/tracefit-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  const std::string run = std::string(pattern) + "/run";
  if (mkdir(run.c_str(), 0700) != 0 || mkdir((run + "/output").c_str(), 0700) != 0) std::abort();
  if (chdir(run.c_str()) != 0) std::abort();
}

}  // namespace fuzzing

#endif
