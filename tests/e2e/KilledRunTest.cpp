// A run of several structures killed at any moment, then run again: what
// the killed run leaves is either no table or a whole one, and no file cut
// short under its final name; the run after it ends as a run into an empty
// folder would, and clears what the killed runs left half-written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "helpers/RunTool.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr int STRUCTURES = 200;

std::vector<std::string> arguments() {
  std::vector<std::string> all = {TRACEFIT_BINARY,  "--outdir",  "out", "--outputs",
                                  "json,structure", "--threads", "2",   "--inputs",
                                  "structures.txt"};
  return all;
}

// The run started in the folder, its output thrown away.
pid_t start(const fs::path& folder) {
  std::vector<std::string> words = arguments();
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    if (chdir(folder.c_str()) != 0 || nowhere < 0) _exit(127);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

int waitFor(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What any moment of a run may leave: tables whole or absent, the segments
// beside every summary, results that read whole.
void expectNothingCutShort(const fs::path& out, const std::string& moment) {
  if (fs::exists(out / "summary.tsv")) {
    const std::vector<std::string> rows = linesOf(out / "summary.tsv");
    EXPECT_EQ(rows.size(), STRUCTURES + 1u) << moment;
    for (size_t k = 1; k < rows.size(); k++) {
      EXPECT_NE(rows[k].find("\tok\t"), std::string::npos) << moment << ": " << rows[k];
    }
    EXPECT_TRUE(fs::exists(out / "segments.tsv")) << moment;
  }
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    EXPECT_TRUE(nlohmann::json::accept(in)) << moment << ": " << entry.path();
  }
}

TEST(KilledRun, LeavesNoTableThatLiesAndARerunCompletes) {
  const fs::path scratch = makeScratchDirectory("killed-run");
  ASSERT_FALSE(scratch.empty());
  const std::string structure = readWholeFile(sourcePath("tests/fixtures/reader/chains.pdb"));
  std::ofstream list(scratch / "structures.txt");
  for (int k = 0; k < STRUCTURES; k++) {
    const std::string name = "s" + std::to_string(k) + ".pdb";
    std::ofstream(scratch / name) << structure;
    list << name << "\n";
  }
  list.close();

  const auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(waitFor(start(scratch)), 0);
  const auto whole = std::chrono::steady_clock::now() - began;
  const std::vector<std::string> reference = linesOf(scratch / "out" / "segments.tsv");

  // Killed at moments spread over a whole run's time, each into the folder
  // the kill before left.
  std::mt19937 random(20261218);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
  for (int kill = 0; kill < 6; kill++) {
    const pid_t run = start(scratch);
    const long long after = moment(random);
    std::this_thread::sleep_for(std::chrono::microseconds(after));
    ::kill(run, SIGKILL);
    waitFor(run);
    expectNothingCutShort(scratch / "out", "killed after " + std::to_string(after) + " us");
  }

  EXPECT_EQ(waitFor(start(scratch)), 0);
  expectNothingCutShort(scratch / "out", "the run after");
  // Nor the killed runs' half-written files, nor the lock.
  for (const auto& entry : fs::directory_iterator(scratch / "out")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "summary.tsv" || name == "segments.tsv" ||
                name.find(".json") != std::string::npos ||
                name.find(".modified.pdb") != std::string::npos)
        << name;
    EXPECT_NE(name[0], '.') << name;
  }
  EXPECT_EQ(linesOf(scratch / "out" / "segments.tsv"), reference);
  fs::remove_all(scratch);
}

}  // namespace
