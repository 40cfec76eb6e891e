// Structure files as other tools write and hand them: records the PDB format
// does not define (USER lines of hydrogen-adding tools, a score table after
// the atoms) passed over with a note, standard input given as "-", and pipes
// given by path. The classic run refuses all of them as it always has.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/Gzipped.h"
#include "helpers/RunTool.h"

namespace fs = std::filesystem;
using testing_support::readWholeFile;
using testing_support::RunResult;
using testing_support::shellQuote;

namespace {

const fs::path FIXTURES = testing_support::sourcePath("tests/fixtures/reader");

class OtherToolsInputRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = testing_support::makeRunDirectory("other-tools-input");
    for (const char* fixture : {"user_records.pdb", "score_table.pdb"}) {
      fs::copy_file(FIXTURES / fixture, scratch / fixture);
    }
  }
  void TearDown() override { fs::remove_all(scratch); }

  // The tool run in the scratch folder after the shell words of `before`
  // (a child that feeds a pipe), its standard input taken from the file
  // `input` or, when that is empty, from what `before` pipes in.
  RunResult run(const std::vector<std::string>& arguments, const std::string& input = "/dev/null",
                const std::string& before = "") {
    std::string command = "cd " + shellQuote(scratch.string()) + " && " + before + " timeout 60 " +
                          shellQuote(TRACEFIT_BINARY);
    for (const std::string& argument : arguments) command += " " + shellQuote(argument);
    if (!input.empty()) command += " <" + shellQuote(input);
    command += " >.stdout 2>.stderr";
    const int status = std::system(command.c_str());
    RunResult result;
    if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    result.out = readWholeFile(scratch / ".stdout");
    result.err = readWholeFile(scratch / ".stderr");
    return result;
  }

  fs::path scratch;
};

struct UnknownRecordsCase {
  const char* fixture;
  const char* note;
  const char* classicRefusal;
};

const UnknownRecordsCase UNKNOWN_RECORDS[] = {
    {"user_records.pdb",
     "Note: \"user_records.pdb\": 3 lines of records the PDB format does not define skipped "
     "(USER)\n",
     "Error: cannot read \"user_records.pdb\": Invalid Record: USER on line: 0"},
    {"score_table.pdb",
     "Note: \"score_table.pdb\": 8 lines of records the PDB format does not define skipped "
     "(# All, #BEGIN, label, ...)\n",
     "Error: cannot read \"score_table.pdb\": Invalid Record: # All on line: 10"},
};

}  // namespace

// A run given a newer option, and a file given after the options, read the
// eight residues with one note; the classic run keeps its refusal.
TEST_F(OtherToolsInputRun, UnknownRecordsSkippedWithANoteOutsideTheClassicRun) {
  for (const UnknownRecordsCase& item : UNKNOWN_RECORDS) {
    const std::string stem = testing_support::structureName(item.fixture);
    const RunResult modern = run({"--pdbfile", item.fixture, "--outdir", "out"});
    EXPECT_EQ(modern.exitStatus, 0) << item.fixture << modern.out;
    // A trace this short may draw a note on its fit after the reader's.
    EXPECT_EQ(modern.err.substr(0, modern.err.find('\n') + 1), item.note);
    EXPECT_NE(
        readWholeFile(scratch / "out" / (stem + "-linear-fit.log")).find("Number of residues: 8\n"),
        std::string::npos)
        << item.fixture;

    const RunResult given = run({item.fixture});
    EXPECT_EQ(given.exitStatus, 0) << item.fixture << given.out;
    EXPECT_EQ(given.err, item.note);
    EXPECT_TRUE(fs::exists(scratch / "output" / (stem + "-linear-fit.log"))) << given.out;

    const RunResult classic = run({"--pdbfile", item.fixture});
    EXPECT_EQ(classic.exitStatus, 1) << item.fixture;
    EXPECT_EQ(testing_support::lastLineOf(classic.out), item.classicRefusal);
    EXPECT_EQ(classic.err, "");
  }
}

// Binary garbage is no record of another tool: a line holding control
// characters or NUL bytes still refuses the file.
TEST_F(OtherToolsInputRun, LinesThatAreNotTextStillRefuseTheFile) {
  const std::string atoms = readWholeFile(scratch / "user_records.pdb");
  for (const std::string& garbage : {std::string("\x01\x02\x7f\x03 junk"),
                                     std::string("USER\0 MOD", 9), std::string("ABC\x1b[0m")}) {
    std::ofstream(scratch / "garbage.pdb", std::ios::binary | std::ios::trunc) << garbage << "\n"
                                                                               << atoms;
    const RunResult result = run({"--pdbfile", "garbage.pdb", "--outdir", "out"});
    EXPECT_EQ(result.exitStatus, 1) << result.out;
    EXPECT_NE(testing_support::lastLineOf(result.out).find("Invalid Record"), std::string::npos)
        << result.out;
  }
}

// "-" reads standard input, plain or compressed, and names its outputs
// "stdin", alone as in a run of several.
TEST_F(OtherToolsInputRun, StandardInputReadAsOneStructure) {
  std::ofstream(scratch / "compressed", std::ios::binary)
      << testing_support::gzipped(readWholeFile(scratch / "score_table.pdb"));
  for (const std::string input : {"user_records.pdb", "compressed"}) {
    const RunResult alone = run({"-", "--outputs", "report"}, input);
    EXPECT_EQ(alone.exitStatus, 0) << input << alone.out;
    EXPECT_TRUE(fs::exists(scratch / "output" / "stdin-linear-fit.log")) << input << alone.out;
    EXPECT_NE(alone.out.find("Building segmentation profile of stdin ..."), std::string::npos);
    fs::remove(scratch / "output" / "stdin-linear-fit.log");
  }

  const RunResult several = run({"user_records.pdb", "-", "--outdir", "out"}, "score_table.pdb");
  EXPECT_EQ(several.exitStatus, 0) << several.out;
  EXPECT_TRUE(fs::exists(scratch / "out" / "stdin-linear-fit.log")) << several.out;
  EXPECT_TRUE(fs::exists(scratch / "out" / "user_records-linear-fit.log")) << several.out;
  const std::string summary = readWholeFile(scratch / "out" / "summary.tsv");
  const size_t row = summary.find("\n-\tpdb\t");
  ASSERT_NE(row, std::string::npos) << summary;
  EXPECT_NE(summary.find("\tok\t\tstdin", row), std::string::npos) << summary;

  const RunResult empty = run({"-", "--outputs", "report"});
  EXPECT_EQ(empty.exitStatus, 1);
  EXPECT_EQ(testing_support::lastLineOf(empty.out),
            "Error: cannot read \"-\": File is empty: - on line: 0");
}

// Standard input holds one text, so it is taken once.
TEST_F(OtherToolsInputRun, StandardInputTakenOnce) {
  const std::vector<std::vector<std::string>> requests = {{"-", "--inputs", "-", "--outdir", "out"},
                                                          {"-", "-", "--outdir", "out"}};
  for (const auto& request : requests) {
    const RunResult result = run(request, "user_records.pdb");
    EXPECT_EQ(result.exitStatus, 1) << result.out;
    EXPECT_NE(testing_support::lastLineOf(result.out).find("standard input"), std::string::npos)
        << result.out;
    EXPECT_FALSE(fs::exists(scratch / "out" / "summary.tsv"));
  }
}

// A named pipe, fed by a child process, and /dev/stdin fed by a pipe read
// as the file they carry.
TEST_F(OtherToolsInputRun, PipesGivenByPathReadAsTheirText) {
  ASSERT_EQ(std::system(("mkfifo " + shellQuote((scratch / "pipe.pdb").string())).c_str()), 0);
  const RunResult fifo = run({"pipe.pdb", "--outdir", "out"}, "/dev/null",
                             "(timeout 60 cat user_records.pdb > pipe.pdb &) &&");
  EXPECT_EQ(fifo.exitStatus, 0) << fifo.out;
  EXPECT_TRUE(fs::exists(scratch / "out" / "pipe-linear-fit.log")) << fifo.out;

  const RunResult device =
      run({"--pdbfile", "/dev/stdin", "--outdir", "out"}, "", "cat score_table.pdb |");
  EXPECT_EQ(device.exitStatus, 0) << device.out;
  EXPECT_TRUE(fs::exists(scratch / "out" / "stdin-linear-fit.log")) << device.out;
}
