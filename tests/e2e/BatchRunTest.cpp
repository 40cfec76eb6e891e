// Runs of several structures in one process: files after the options, a
// list (also on standard input) and tar archives. Each structure's results
// are those of a run of it alone; missing, refused and damaged inputs are
// rows of the table and the run goes on; threads change nothing but the CPU
// figures; nothing is written outside the output folder, whatever the
// archive's member names.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/OutputChecks.h"
#include "helpers/RunTool.h"
#include "helpers/StagedInput.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

const fs::path EXAMPLE = sourcePath("examples/5eep.pdb.gz");
const fs::path LOOP = sourcePath("tests/fixtures/split/missing-loop.pdb");
// The tests that pass --chain B rely on this file having a chain B and on 5eep.pdb.gz having none:
// one is then fitted and the other refused in the same run.
const fs::path CHAINS = sourcePath("tests/fixtures/reader/chains.pdb");
const fs::path TRUNCATED = sourcePath("tests/fixtures/reader/truncated.pdb.gz");

// The table as rows of cells, the header first.
std::vector<std::vector<std::string>> readTable(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(readWholeFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    // getline reports no cell after a final tab, so a line such as "a\tb\t" would yield two cells
    // instead of three. The missing empty cell is added here, because the tests compare the number
    // of cells in each row with the header's.
    if (!line.empty() && line.back() == '\t') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

// The index of the named column in the header row. An unknown name records a test failure and
// gives 0, so the caller goes on with the first column instead of stopping. The table needs at
// least its header: at(0) throws on an empty one.
size_t column(const std::vector<std::vector<std::string>>& table, const std::string& name) {
  for (size_t k = 0; k < table.at(0).size(); k++)
    if (table[0][k] == name) return k;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// The table without its CPU figures, which no two runs share.
std::vector<std::vector<std::string>> withoutCpu(std::vector<std::vector<std::string>> table) {
  // The index is looked up before the loop because the header loses its cell as well, after which
  // the name could no longer be found. Each row must be long enough to reach this column. The
  // table is a copy, so the caller's own keeps its CPU figures.
  const size_t cpu = column(table, "cpu_seconds");
  for (auto& row : table) row.erase(row.begin() + static_cast<long>(cpu));
  return table;
}

// Each row's path, status and output name.
std::vector<std::vector<std::string>> outcomes(const std::vector<std::vector<std::string>>& table) {
  std::vector<std::vector<std::string>> rows;
  const size_t path = column(table, "path"), status = column(table, "status"),
               output = column(table, "output");
  // Starts at 1 to pass over the header row.
  for (size_t k = 1; k < table.size(); k++) {
    rows.push_back({table[k][path], table[k][status], table[k][output]});
  }
  return rows;
}

// A JSON result without the lines that differ between two runs of the same
// structure: its CPU figures and, when asked, the path it was read under.
std::string comparable(const fs::path& json, bool withoutPath = false) {
  std::istringstream lines(readWholeFile(json));
  std::string kept, line;
  while (std::getline(lines, line)) {
    // Lines are dropped whole, so this relies on the JSON having one key to a line: anything else
    // on the same line would go uncompared.
    if (line.find("\"cpu_seconds\"") != std::string::npos) continue;
    if (withoutPath && line.find("\"path\"") != std::string::npos) continue;
    kept += line + "\n";
  }
  return kept;
}

// The JSON result of a run of the one file, as --pdbfile gives it.
std::string singleRunJson(const fs::path& scratch, const std::string& input,
                          const std::vector<std::string>& options, bool withoutPath = false) {
  // The input may hold slashes, as in "again/5eep.pdb.gz", so its hash names the folder. That
  // keeps it a single folder directly under the scratch folder, apart from the batch's own output,
  // and gives inputs that share a file name folders of their own.
  const fs::path folder = scratch / ("single-" + std::to_string(std::hash<std::string>()(input)));
  std::vector<std::string> arguments = {"--pdbfile",     input,       "--outdir",
                                        folder.string(), "--outputs", "json"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult single = runTool(arguments, scratch);
  EXPECT_EQ(single.exitStatus, 0) << single.out;
  // The result is looked up by file name alone, without the input's folder: a lone run of
  // "again/5eep.pdb.gz" writes 5eep.json, while the same file in a batch may be given 5eep-2.json.
  return comparable(folder / (structureName(fs::path(input).filename().string()) + ".json"),
                    withoutPath);
}

// A tar archive written with libarchive, member by member: a regular file
// with bytes, or a link when `link` is set (hard when `hard`).
class TarWriter {
 public:
  explicit TarWriter(const fs::path& path) : writer(archive_write_new()) {
    // The restricted pax format writes plain ustar headers and adds extended ones only where an
    // entry needs them. The archive test counts on that when it computes where a member ends from
    // one 512-byte header for each.
    archive_write_set_format_pax_restricted(writer);
    archive_write_open_filename(writer, path.c_str());
  }
  // Closing writes the end-of-archive blocks, so the file is complete only once the writer has
  // been destroyed. Read it after the writer's scope has ended.
  ~TarWriter() {
    archive_write_close(writer);
    archive_write_free(writer);
  }
  void add(const std::string& name, const std::string& bytes, const std::string& link = "",
           bool hard = false) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_perm(entry, 0644);
    // In a tar archive a hard link is an ordinary file entry that also names its target, so only
    // the symbolic link gets a file type of its own.
    archive_entry_set_filetype(entry, link.empty() || hard ? AE_IFREG : AE_IFLNK);
    // The size goes into the header, so it has to be set before the header is written. Links carry
    // no data, hence 0, and the data call below is skipped for them.
    archive_entry_set_size(entry, link.empty() ? static_cast<la_int64_t>(bytes.size()) : 0);
    if (!link.empty() && hard) archive_entry_set_hardlink(entry, link.c_str());
    if (!link.empty() && !hard) archive_entry_set_symlink(entry, link.c_str());
    archive_write_header(writer, entry);
    if (link.empty()) archive_write_data(writer, bytes.data(), bytes.size());
    archive_entry_free(entry);
  }

 private:
  archive* writer;
};

// Every regular file under the folder, as paths relative to it.
std::vector<std::string> filesUnder(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Whatever is not a directory is listed, symbolic links to files included, so a link unpacked
    // from an archive would show up in the listing too.
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
  }
  // Directory iteration has no set order. Sorting lets callers compare the result with a list
  // written in byte order, where "5eep-2.json" comes before "5eep.json".
  std::sort(files.begin(), files.end());
  return files;
}

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = makeScratchDirectory("batch");
    // An empty path would turn every scratch / "name" into a path relative to the working
    // directory. A fatal failure in SetUp keeps the test body from running.
    ASSERT_FALSE(scratch.empty());
  }
  void TearDown() override { fs::remove_all(scratch); }

  fs::path scratch;
};

TEST_F(BatchRun, ManyFilesGiveEachFileItsOwnRunAndRowsInInputOrder) {
  stageInput(EXAMPLE, scratch);
  stageInput(LOOP, scratch);
  fs::create_directories(scratch / "again");
  stageInput(EXAMPLE, scratch / "again");
  std::ofstream(scratch / "bad.pdb") << "not a structure\n";
  stageInput(TRUNCATED, scratch);

  // Two inputs share the stem 5eep, bad.pdb is plain text, truncated.pdb.gz is damaged and
  // absent.pdb is never created. The failures stand last but one is followed by a further input,
  // so the run has to go on past them.
  RunResult batch = runTool(
      {"--maxdegree", "2", "--split", "--outputs", "json", "--outdir", "many", "5eep.pdb.gz",
       "missing-loop.pdb", "again/5eep.pdb.gz", "bad.pdb", "truncated.pdb.gz", "absent.pdb"},
      scratch);
  EXPECT_EQ(batch.exitStatus, 1) << batch.out;
  const std::vector<std::string> lines = nonEmptyLines(batch.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "Summary: 6 inputs, 3 ok, 0 refused, 2 failed, 1 missing; table written to "
            "\"many/summary.tsv\"");

  const auto table = readTable(scratch / "many/summary.tsv");
  // Rows keep the order of the command line. All results go into one folder, so the second 5eep
  // becomes 5eep-2. Inputs that fail or are missing still get an output name, though no file is
  // written under it.
  const std::vector<std::vector<std::string>> expected = {
      {"5eep.pdb.gz", "ok", "5eep"},
      {"missing-loop.pdb", "ok", "missing-loop"},
      {"again/5eep.pdb.gz", "ok", "5eep-2"},
      {"bad.pdb", "failed", "bad"},
      {"truncated.pdb.gz", "failed", "truncated"},
      {"absent.pdb", "missing", "absent"}};
  EXPECT_EQ(outcomes(table), expected);
  // Rows of failed and missing inputs must fill as many columns as the others, even where the
  // cells are empty.
  for (size_t k = 1; k < table.size(); k++) EXPECT_EQ(table[k].size(), table[0].size());

  const std::vector<std::string> options = {"--maxdegree", "2", "--split"};
  // The lone run starts in the same folder and is given the same relative path, so the path line
  // can stay in the comparison.
  EXPECT_EQ(comparable(scratch / "many/5eep.json"), singleRunJson(scratch, "5eep.pdb.gz", options));
  EXPECT_EQ(comparable(scratch / "many/missing-loop.json"),
            singleRunJson(scratch, "missing-loop.pdb", options));
  EXPECT_EQ(comparable(scratch / "many/5eep-2.json"),
            singleRunJson(scratch, "again/5eep.pdb.gz", options));
  // Neither the failed inputs nor the missing one leave a file, not even a partial one.
  EXPECT_EQ(filesUnder(scratch / "many"),
            (std::vector<std::string>{"5eep-2.json", "5eep.json", "missing-loop.json",
                                      "segments.tsv", "summary.tsv"}));
}

TEST_F(BatchRun, AListReadsAsTheSameFilesGivenAfterTheOptionsOrOnStandardInput) {
  stageInput(EXAMPLE, scratch);
  stageInput(CHAINS, scratch);
  // Only three names should come out of this list. It holds comment lines, an empty line, a line
  // with just a tab, spaces around a name and a carriage return before a line end; the commented
  // absent.pdb must not count, while the last one must.
  std::ofstream(scratch / "list.txt") << "# structures\n\n  5eep.pdb.gz  \n"
                                      << "chains.pdb\r\n\t\n# absent.pdb\nabsent.pdb\n";
  RunResult listed = runTool(
      {"--outputs", "json", "--chain", "B", "--outdir", "listed", "--inputs", "list.txt"}, scratch);
  EXPECT_EQ(listed.exitStatus, 1) << listed.out;
  const auto table = readTable(scratch / "listed/summary.tsv");
  const std::vector<std::vector<std::string>> expected = {{"5eep.pdb.gz", "refused", "5eep_B"},
                                                          {"chains.pdb", "ok", "chains_B"},
                                                          {"absent.pdb", "missing", "absent_B"}};
  EXPECT_EQ(outcomes(table), expected);
  // Row 1 is 5eep.pdb.gz, refused for want of chain B; its message has to mention the chain.
  EXPECT_NE(table[1][column(table, "message")].find("chain"), std::string::npos);

  // The shell is needed for the redirection: the dash makes --inputs read the list from standard
  // input.
  Command piped = run("cd " + shellQuote(scratch.string()) + " && " + shellQuote(TRACEFIT_BINARY) +
                      " --outputs json --chain B --outdir piped --inputs - < list.txt");
  EXPECT_EQ(piped.status, 1) << piped.output;
  EXPECT_EQ(withoutCpu(readTable(scratch / "piped/summary.tsv")),
            withoutCpu(readTable(scratch / "listed/summary.tsv")));

  RunResult given = runTool({"--outputs", "json", "--chain", "B", "--outdir", "given",
                             "5eep.pdb.gz", "chains.pdb", "absent.pdb"},
                            scratch);
  // The path column is compared too, so the names from the list must have been stripped of their
  // spaces and carriage return to equal those given as arguments.
  EXPECT_EQ(withoutCpu(readTable(scratch / "given/summary.tsv")),
            withoutCpu(readTable(scratch / "listed/summary.tsv")));
}

// The chains chosen are added to every input's stem before the names are
// told apart: two files of one stem in different folders, and one whose stem
// already ends as the other's name would.
TEST_F(BatchRun, TheChosenChainsNameEveryInputBeforeTheNamesAreToldApart) {
  for (const char* folder : {"a", "b"}) {
    fs::create_directories(scratch / folder);
    stageInput(CHAINS, scratch / folder);
  }
  fs::copy_file(CHAINS, scratch / "chains_B.pdb");
  RunResult result = runTool({"--outputs", "json", "--chain", "B", "--outdir", "many",
                              "a/chains.pdb", "b/chains.pdb", "chains_B.pdb"},
                             scratch);
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  // The stems chains, chains and chains_B first become chains_B, chains_B and chains_B_B, and then
  // only the second clashes and gets -2. Telling the stems apart first would have given chains-2_B
  // for the second input.
  const std::vector<std::vector<std::string>> expected = {{"a/chains.pdb", "ok", "chains_B"},
                                                          {"b/chains.pdb", "ok", "chains_B-2"},
                                                          {"chains_B.pdb", "ok", "chains_B_B"}};
  EXPECT_EQ(outcomes(readTable(scratch / "many/summary.tsv")), expected);
  EXPECT_EQ(filesUnder(scratch / "many"),
            (std::vector<std::string>{"chains_B-2.json", "chains_B.json", "chains_B_B.json",
                                      "segments.tsv", "summary.tsv"}));
}

TEST_F(BatchRun, ThreadsChangeNothingButTheCpuFigures) {
  std::vector<std::string> inputs;
  for (int copy = 0; copy < 4; copy++) {
    const fs::path folder = scratch / ("copy" + std::to_string(copy));
    fs::create_directories(folder);
    // Even copies hold the example and odd ones the loop, so each stem occurs twice and the -2
    // names must fall to the same inputs whatever the number of threads.
    stageInput(copy % 2 ? LOOP : EXAMPLE, folder);
    inputs.push_back(fs::relative(folder / (copy % 2 ? LOOP : EXAMPLE).filename(), scratch));
  }
  inputs.push_back("absent.pdb");
  std::map<int, std::vector<std::vector<std::string>>> tables;
  // One thread has to come first, because the JSON comparison below reads the threads1 folder on
  // both passes. On the first pass it compares the files with themselves.
  for (int threads : {1, 2}) {
    const std::string folder = "threads" + std::to_string(threads);
    std::vector<std::string> arguments = {
        "--maxdegree",           "3",        "--split", "--outputs", "json", "--threads",
        std::to_string(threads), "--outdir", folder};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    RunResult result = runTool(arguments, scratch);
    EXPECT_EQ(result.exitStatus, 1) << result.out;
    tables[threads] = withoutCpu(readTable(scratch / folder / "summary.tsv"));
    for (const char* name : {"5eep", "5eep-2", "missing-loop", "missing-loop-2"}) {
      EXPECT_EQ(comparable(scratch / folder / (std::string(name) + ".json")),
                comparable(scratch / "threads1" / (std::string(name) + ".json")));
    }
  }
  EXPECT_EQ(tables[1], tables[2]);
  EXPECT_EQ(readWholeFile(scratch / "threads1/segments.tsv"),
            readWholeFile(scratch / "threads2/segments.tsv"));
  // The header, four structures and the absent file make six rows. Without this, two tables
  // lacking the same rows would still pass as equal.
  EXPECT_EQ(tables[1].size(), 6u);
}

TEST_F(BatchRun, ArchiveMembersAreInputsAndHostileOnesWriteNothingOutsideTheOutputFolder) {
  const std::string example = readWholeFile(EXAMPLE);
  {
    TarWriter tar(scratch / "shard.tar");
    tar.add("models/5eep.pdb.gz", example);
    tar.add("README.txt", "not a structure");
    tar.add("../../escaped.pdb", readWholeFile(LOOP));
    tar.add("/absolute/rooted.pdb.gz", example);
    tar.add("symbolic.pdb", "", "/etc/passwd");
    tar.add("hard.pdb", "", "models/5eep.pdb.gz", true);
    tar.add("pretends.cif", "plain words, no structure");
  }
  const std::string whole = readWholeFile(scratch / "shard.tar");
  // Cut inside the first member's bytes, and after the second member, as a
  // writer that died between two members leaves an archive.
  std::ofstream(scratch / "cut.tar", std::ios::binary) << whole.substr(0, 1536 + 700);
  // Tar pads data to blocks of 512 bytes. A first member of 1000 bytes would take 512 for its
  // header and (1000 + 511) / 512 * 512 = 1024 for its data; README.txt adds a header and one
  // block for its 15 bytes, 1024 more, so the cut would fall at 2560.
  const size_t secondEnds = 512 + (example.size() + 511) / 512 * 512 + 1024;
  std::ofstream(scratch / "short.tar", std::ios::binary) << whole.substr(0, secondEnds);

  // The tool runs two folders down so that "../../escaped.pdb", taken literally from the working
  // or the output folder, would still land inside the scratch folder, where the listing below
  // would find it.
  fs::create_directories(scratch / "deep/inside");
  RunResult result =
      runTool({"--outputs", "json", "--outdir", "out", "--threads", "2", "../../shard.tar",
               "../../cut.tar", "../../short.tar", "../../none.tar"},
              scratch / "deep/inside");
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  // README.txt is the member skipped, once in shard.tar and once in short.tar; cut.tar ends before
  // reaching it. Skipped members are counted here but get no row.
  EXPECT_NE(result.out.find("2 archive members skipped"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("failed \"../../short.tar\": cannot read the archive: the archive "
                            "ends early, after member 2 (\"README.txt\"), without its "
                            "end-of-archive blocks\n"),
            std::string::npos)
      << result.out;

  const auto table = readTable(scratch / "deep/inside/out/summary.tsv");
  // Output names are the archive's stem followed by the member's path, without its leading slash
  // or parent steps. Links are refused. In cut.tar the damage falls on the member's own row,
  // whereas short.tar keeps its good member and gets a row of its own for the early end.
  const std::vector<std::vector<std::string>> expected = {
      {"../../shard.tar:models/5eep.pdb.gz", "ok", "shard/models/5eep"},
      {"../../shard.tar:../../escaped.pdb", "ok", "shard/escaped"},
      {"../../shard.tar:/absolute/rooted.pdb.gz", "ok", "shard/absolute/rooted"},
      {"../../shard.tar:symbolic.pdb", "refused", "shard/symbolic"},
      {"../../shard.tar:hard.pdb", "refused", "shard/hard"},
      {"../../shard.tar:pretends.cif", "failed", "shard/pretends"},
      {"../../cut.tar:models/5eep.pdb.gz", "failed", "cut/models/5eep"},
      {"../../short.tar:models/5eep.pdb.gz", "ok", "short/models/5eep"},
      {"../../short.tar", "failed", "short"},
      {"../../none.tar", "missing", "none"}};
  EXPECT_EQ(outcomes(table), expected);

  // Nothing but the archives and the output folder's files in the scratch
  // folder.
  std::vector<std::string> everything = filesUnder(scratch);
  const std::vector<std::string> written = {"cut.tar",
                                            "deep/inside/out/segments.tsv",
                                            "deep/inside/out/shard/absolute/rooted.json",
                                            "deep/inside/out/shard/escaped.json",
                                            "deep/inside/out/shard/models/5eep.json",
                                            "deep/inside/out/short/models/5eep.json",
                                            "deep/inside/out/summary.tsv",
                                            "shard.tar",
                                            "short.tar"};
  EXPECT_EQ(everything, written);

  // This has to come after the listing above: staging the example and the lone run both add files
  // to the scratch folder.
  stageInput(EXAMPLE, scratch);
  // The path line is left out because the batch read the structure under the archive's name and
  // the member's, not as 5eep.pdb.gz.
  EXPECT_EQ(comparable(scratch / "deep/inside/out/shard/models/5eep.json", true),
            singleRunJson(scratch, "5eep.pdb.gz", {}, true));
}

// A command line and the exact last line of output expected when it is refused.
struct RefusedLine {
  std::vector<std::string> arguments;
  std::string line;
};

TEST(BatchCommandLine, InputsThatCannotGoTogetherAreRefusedInOneLine) {
  // None of the named inputs exist in the scratch folder, so these errors must come from the
  // arguments themselves, before an input is looked up. A lone shard.tar is therefore known as an
  // archive by its name.
  const std::vector<RefusedLine> cases = {
      {{"--pdbfile", "a.pdb", "b.pdb"},
       "Error: --pdbfile takes one structure file and no other inputs: give several files "
       "after the options, or a list with --inputs, without --pdbfile"},
      {{"--pdbfile", "a.pdb", "--inputs", "list"},
       "Error: --pdbfile takes one structure file and no other inputs: give several files "
       "after the options, or a list with --inputs, without --pdbfile"},
      {{"a.pdb", "b.pdb"},
       "Error: --outdir is required with several inputs, a list of inputs or a tar archive"},
      {{"shard.tar"},
       "Error: --outdir is required with several inputs, a list of inputs or a tar archive"},
      {{"--verbose", "--outdir", "out", "a.pdb", "b.pdb"},
       "Error: --verbose takes one structure file (--pdbfile)"},
      {{"--outdir", "out", "--inputs", "no-such-list"},
       "Error: cannot read the list of inputs \"no-such-list\": no such file"}};
  for (const RefusedLine& refused : cases) {
    // A new folder for each case, so that an "out" found at the end can only come from that case's
    // own run.
    const fs::path scratch = makeScratchDirectory("batch-refused");
    RunResult result = runTool(refused.arguments, scratch);
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<std::string> lines = nonEmptyLines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), refused.line);
    // A refused command line must not create the output folder, even where --outdir names one.
    EXPECT_FALSE(fs::exists(scratch / "out"));
    fs::remove_all(scratch);
  }
}

TEST(BatchCommandLine, OneFileAfterTheOptionsIsTheRunOfPdbfile) {
  const fs::path scratch = makeRunDirectory("batch-one");
  const std::string input = stageInput(LOOP, scratch);
  RunResult positional = runTool({input}, scratch);
  // Read before the second run, which works in the same folder on the same structure and would
  // write its report to the same place. With no --outdir given, the report goes into "output".
  const std::string positionalReport =
      readWholeFile(scratch / "output/missing-loop-linear-fit.log");
  RunResult named = runTool({"--pdbfile", input}, scratch);
  EXPECT_EQ(positional.exitStatus, 0);
  EXPECT_EQ(positional.out, named.out);
  EXPECT_FALSE(positionalReport.empty());
  fs::remove_all(scratch);
}

}  // namespace
