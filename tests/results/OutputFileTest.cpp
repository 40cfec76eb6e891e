#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestStructures.h"
#include "helpers/RunTool.h"
#include "results/OutputFile.h"

using testing_structures::readFile;
using testing_structures::TemporaryDirectory;
using testing_support::namesIn;

namespace {

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A file-size limit for this process while it lives, with the signal that
// the limit raises ignored, so that a write beyond it fails as on a full
// disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit saved{};
  void (*previousHandler)(int) = SIG_DFL;
};

}  // namespace

TEST(OutputFile, IsInPlaceOnlyOnceCommitted) {
  TemporaryDirectory directory;
  writeFile("output/a.txt", "earlier run\n");
  OutputFile file("output/a.txt");
  ASSERT_TRUE(file.open()) << file.reason();
  file.stream() << "new run\n";
  // Until then the earlier file stays whole beside the new one.
  EXPECT_EQ(readFile("output/a.txt"), "earlier run\n");
  ASSERT_TRUE(file.commit()) << file.reason();
  EXPECT_EQ(readFile("output/a.txt"), "new run\n");
  EXPECT_EQ(namesIn("output"), std::vector<std::string>{"a.txt"});
}

TEST(OutputFile, LeavesNothingWhenNotCommitted) {
  TemporaryDirectory directory;
  {
    OutputFile file("output/a.txt");
    ASSERT_TRUE(file.open());
    file.stream() << "a run stopped on the way\n";
  }
  EXPECT_TRUE(namesIn("output").empty());
}

TEST(OutputFile, RefusesAtOpeningWhatCouldNeverBePutInPlace) {
  TemporaryDirectory directory;
  std::filesystem::create_directory("output/taken.txt");
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{"output/taken.txt", "Is a directory"},
                        Case{"missing/a.txt", "No such file or directory"}}) {
    OutputFile file(c.path);
    EXPECT_FALSE(file.open()) << c.path;
    EXPECT_EQ(file.reason(), c.reason) << c.path;
  }
  EXPECT_EQ(namesIn("output"), std::vector<std::string>{"taken.txt"});
}

// A write that fails on the way (here at the file-size limit, as on a full
// disk) loses the new file, says why, and leaves the earlier one whole.
TEST(OutputFile, WriteBeyondTheFileSizeLimitIsLostWithItsReason) {
  TemporaryDirectory directory;
  writeFile("output/big.txt", "earlier run\n");
  OutputFile file("output/big.txt");
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(file.open());
    file.stream() << std::string(100000, 'x');
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ(file.reason(), "File too large");
  EXPECT_EQ(readFile("output/big.txt"), "earlier run\n");
  EXPECT_EQ(namesIn("output"), std::vector<std::string>{"big.txt"});
}
