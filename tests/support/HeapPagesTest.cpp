// The heap a run fills is marked for transparent huge pages where the
// kernel offers them on request.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/HeapPages.h"

namespace {

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
std::string firstLineOf(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// True when some mapping of this process carries the huge-page advice
// ("hg" among its VmFlags).
bool anyMappingAdvisedHuge() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  while (std::getline(smaps, line)) {
    if (line.rfind("VmFlags:", 0) == 0 && (line + " ").find(" hg ") != std::string::npos) {
      return true;
    }
  }
  return false;
}
#endif

TEST(HeapPages, TheGrownHeapIsAdvisedHugeAndStillServes) {
#if !defined(__linux__) || !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only with glibc's allocator on Linux";
#else
  const std::string setting = firstLineOf("/sys/kernel/mm/transparent_hugepage/enabled");
  if (setting.empty() || setting.find("[never]") != std::string::npos) {
    GTEST_SKIP() << "this kernel offers no transparent huge pages";
  }
  backHeapWithLargePages();
  EXPECT_TRUE(anyMappingAdvisedHuge());
  // The heap serves as before, also twice prepared.
  backHeapWithLargePages();
  std::string large(8 << 20, 'x');
  EXPECT_EQ(large[large.size() - 1], 'x');
#endif
}

}  // namespace
