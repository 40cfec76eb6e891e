// Runs into one output folder at once: a run of several structures, which
// owns the folder's tables, runs alone; runs of one structure may run side
// by side. The lock is the system's, held on a file in the folder, so that
// a run that dies releases it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "helpers/RunTool.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const fs::path EXAMPLE = sourcePath("examples/5eep.pdb.gz");
const std::string IN_USE =
    "Error: the output folder \"out\" is in use by another tracefit run: wait for it to end or "
    "choose another --outdir\n";

// The lock as another run would hold it.
class HeldLock {
 public:
  HeldLock(const fs::path& file, int mode)
      : descriptor(open(file.c_str(), O_RDWR | O_CREAT, 0644)) {
    EXPECT_EQ(flock(descriptor, mode), 0);
  }
  ~HeldLock() { close(descriptor); }

 private:
  int descriptor;
};

RunResult severalInto(const fs::path& scratch) {
  return runTool({"--outdir", "out", EXAMPLE.string(), EXAMPLE.string()}, scratch);
}

RunResult oneInto(const fs::path& scratch) {
  return runTool({"--outdir", "out", "--outputs", "json", "--pdbfile", EXAMPLE.string()}, scratch);
}

TEST(SharedFolder, ARunOfSeveralRunsAlone) {
  const fs::path scratch = makeScratchDirectory("shared-folder");
  fs::create_directories(scratch / "out");
  const fs::path lockFile = scratch / "out" / ".tracefit.lock";
  {
    HeldLock runOfOne(lockFile, LOCK_SH);
    RunResult refused = severalInto(scratch);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.out.find(IN_USE), std::string::npos) << refused.out;
    EXPECT_FALSE(fs::exists(scratch / "out" / "summary.tsv"));
    EXPECT_EQ(oneInto(scratch).exitStatus, 0);
  }
  {
    HeldLock runOfSeveral(lockFile, LOCK_EX);
    RunResult refused = oneInto(scratch);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.out.find(IN_USE), std::string::npos) << refused.out;
  }
  // Released by the runs that held it; the last run out removes the file.
  EXPECT_EQ(severalInto(scratch).exitStatus, 0);
  EXPECT_FALSE(fs::exists(lockFile));
  fs::remove_all(scratch);
}

}  // namespace
