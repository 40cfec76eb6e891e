// A run of several structures under faults of its surroundings: a reader
// that closes standard output early, and tables of an earlier run in its
// folder. It finishes its work, writes its tables whole or not at all, and
// says what failed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const fs::path EXAMPLE = sourcePath("examples/5eep.pdb.gz");
const fs::path CHAINS = sourcePath("tests/fixtures/reader/chains.pdb");

std::string commandLine(const std::vector<std::string>& arguments) {
  std::string command = shellQuote(TRACEFIT_BINARY);
  for (const std::string& argument : arguments) command += " " + shellQuote(argument);
  return command;
}

// Standard output a pipe whose reader has gone before the tool writes a
// line: the first write fails, whatever the timing.
TEST(BatchFaults, ClosedStandardOutputStillGivesTheTablesAndSaysSo) {
  const fs::path scratch = makeScratchDirectory("closed-output");
  const std::string script =
      "import os, subprocess, sys\n"
      "r, w = os.pipe()\n"
      "os.close(r)\n"
      "done = subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.PIPE)\n"
      "print(done.returncode)\n"
      "print(done.stderr.decode(), end='')\n";
  Command run = testing_support::run(
      "cd " + shellQuote(scratch.string()) + " && /usr/bin/python3 -c " + shellQuote(script) + " " +
      commandLine({"--outdir", "out", EXAMPLE.string(), CHAINS.string()}));
  EXPECT_EQ(testing_support::withoutNullModelNotes(run.output),
            "1\nError: cannot write to standard output\n");
  const std::string summary = readWholeFile(scratch / "out" / "summary.tsv");
  size_t fitted = 0;
  for (size_t at = summary.find("\tok\t"); at != std::string::npos;
       at = summary.find("\tok\t", at + 1)) {
    fitted++;
  }
  EXPECT_EQ(fitted, 2u) << summary;
  EXPECT_TRUE(fs::exists(scratch / "out" / "segments.tsv"));
  fs::remove_all(scratch);
}

// An earlier run's summary is gone as soon as the run starts: were this run
// stopped, or its own tables lost, none would stand beside the new files.
TEST(BatchFaults, EarlierTablesDoNotOutliveAFailedRun) {
  const fs::path scratch = makeScratchDirectory("earlier-tables");
  fs::create_directories(scratch / "out" / "segments.tsv" / "in-the-way");
  std::ofstream(scratch / "out" / "summary.tsv") << "path\tstatus\nold.pdb\tok\n";
  RunResult result = runTool({"--outdir", "out", EXAMPLE.string(), CHAINS.string()}, scratch);
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  EXPECT_NE(result.out.find("Error: cannot write \"out/segments.tsv\""), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Summary: 2 inputs, 2 ok, 0 refused, 0 failed, 0 missing; table not "
                            "written\n"),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(fs::exists(scratch / "out" / "summary.tsv"));
  fs::remove_all(scratch);
}

// The status and message of the input in the run's summary table.
std::string rowOf(const fs::path& summary, const std::string& input) {
  std::istringstream lines(readWholeFile(summary));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, input.size() + 1, input + "\t") == 0) return line;
  }
  return "";
}

// A structure fitted once, then damaged, or its output refused, in a run
// into the same folder: its row says it failed, and no file of the earlier
// run stands beside the row as if it were this run's.
TEST(BatchFaults, FailedInputKeepsNoEarlierOutputs) {
  const fs::path scratch = makeScratchDirectory("earlier-outputs");
  fs::copy_file(EXAMPLE, scratch / "damaged.pdb.gz");
  fs::copy_file(EXAMPLE, scratch / "refused.pdb.gz");
  const std::vector<std::string> arguments = {"--outputs", "json,report",    "--outdir",
                                              "out",       "damaged.pdb.gz", "refused.pdb.gz"};
  ASSERT_EQ(runTool(arguments, scratch).exitStatus, 0);
  ASSERT_TRUE(fs::exists(scratch / "out" / "damaged.json"));

  std::ofstream(scratch / "damaged.pdb.gz", std::ios::binary | std::ios::trunc) << "\x1f\x8b";
  fs::remove(scratch / "out" / "refused.json");
  fs::create_directory(scratch / "out" / "refused.json");
  RunResult result = runTool(arguments, scratch);
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  for (const std::string input : {"damaged", "refused"}) {
    EXPECT_NE(rowOf(scratch / "out" / "summary.tsv", input + ".pdb.gz").find("\tfailed\t"),
              std::string::npos)
        << input << ": " << readWholeFile(scratch / "out" / "summary.tsv");
    EXPECT_FALSE(fs::exists(scratch / "out" / (input + "-linear-fit.log"))) << input;
  }
  EXPECT_FALSE(fs::exists(scratch / "out" / "damaged.json"));
  EXPECT_TRUE(fs::is_directory(scratch / "out" / "refused.json"));
  fs::remove_all(scratch);
}

// A folder the run may not write into, as a user other than its owner
// meets it (the superuser writes anywhere, so it runs the tool as nobody
// where it can): every input's row says it failed and why, the last line
// counts them, and the run ends with status 1.
TEST(BatchFaults, ReadOnlyFolderGivesFailedRowsWithTheReason) {
  const fs::path scratch = makeScratchDirectory("read-only");
  fs::permissions(scratch, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  fs::copy_file(EXAMPLE, scratch / "5eep.pdb.gz");
  fs::permissions(scratch / "5eep.pdb.gz", fs::perms::others_read, fs::perm_options::add);
  fs::create_directory(scratch / "out");
  fs::permissions(scratch / "out",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string asUser = geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup "
                                              "--clear-groups "
                                            : "";
  const std::string tool = "cd " + shellQuote(scratch.string()) + " && " + asUser;
  if (testing_support::run(tool + shellQuote(TRACEFIT_BINARY) + " --version").status != 0) {
    fs::remove_all(scratch);
    GTEST_SKIP() << "the tool cannot be run as another user here";
  }
  Command run =
      testing_support::run(tool + commandLine({"--outdir", "out", "5eep.pdb.gz", "5eep.pdb.gz"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("failed \"5eep.pdb.gz\": cannot write \"out/5eep-linear-fit.log\": "
                            "Permission denied\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Summary: 2 inputs, 0 ok, 0 refused, 2 failed, 0 missing; table not "
                            "written\n"),
            std::string::npos)
      << run.output;
  fs::remove_all(scratch);
}

// Threads beyond any machine's are not all started: the run ends as one on
// a few threads would.
TEST(BatchFaults, AbsurdThreadCountsRunAsFewThreads) {
  const fs::path scratch = makeScratchDirectory("threads");
  RunResult result = runTool(
      {"--threads", "2147483647", "--outdir", "out", EXAMPLE.string(), CHAINS.string()}, scratch);
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_NE(result.out.find("Summary: 2 inputs, 2 ok"), std::string::npos) << result.out;
  fs::remove_all(scratch);
}

}  // namespace
