// Coverage-guided fuzzing of runs of several structures on tar archives: any
// bytes, written as shard.tar, take the road of a run given that archive
// (members read one by one, each structure member fitted at maximum degree
// 3 with its JSON result written). The run must end with its table written
// and every file it writes inside its output folder, whatever the member
// names, links, sizes or truncations; it must never throw, crash, leak or
// hang.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/BatchRun.h"
#include "core/RunRequest.h"
#include "fuzz/FuzzInput.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "\nArchive road finding: %s\n", what.c_str());
  std::abort();
}

RunRequest archiveRun() {
  RunRequest parameters;
  parameters.inputs = {"shard.tar"};
  parameters.outputDirectory = "out";
  parameters.outputs = {"json"};
  parameters.maxDegree = 3;
  parameters.controlPoints = {0, 1, 2};
  parameters.controlString = "012";
  parameters.extendedRun = true;
  return parameters;
}

// Every entry of the working folder must be the archive, the empty output/
// folder a run directory holds, or inside out/.
void checkNothingOutside() {
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name == "shard.tar" || name == "out") continue;
    if (name == "output" && fs::is_empty(entry.path())) continue;
    finding("a file written outside the output folder: " + name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool entered = false;
  if (!entered) {
    fuzzing::enterRunDirectory();
    entered = true;
  }
  {
    std::ofstream archive("shard.tar", std::ios::binary | std::ios::trunc);
    archive.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::ostringstream console, notes;
  try {
    BatchRun(archiveRun(), console, notes).run();
  } catch (const std::exception& error) {
    finding(std::string("the run threw: ") + error.what());
  }
  if (!fs::is_regular_file("out/summary.tsv")) finding("no table written");
  checkNothingOutside();
  fs::remove_all("out");
  return 0;
}
