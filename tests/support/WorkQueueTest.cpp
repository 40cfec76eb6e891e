// The pool runs every item once, on the threads asked for or on fewer when
// the system grants fewer.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/WorkQueue.h"

namespace {

// Each item counts its runs; the result holds what the items threw.
bool everyItemRanOnce(size_t count, int threads) {
  std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[count]);
  for (size_t k = 0; k < count; k++) runs[k] = 0;
  std::vector<std::exception_ptr> failures = runOnThreads(count, threads, [&](size_t k) {
    runs[k]++;
    if (k % 7 == 3) throw std::runtime_error("item " + std::to_string(k));
  });
  if (failures.size() != count) return false;
  for (size_t k = 0; k < count; k++) {
    if (runs[k] != 1 || static_cast<bool>(failures[k]) != (k % 7 == 3)) return false;
  }
  return true;
}

TEST(WorkQueue, EveryItemRunsOnceAndKeepsWhatItThrew) {
  for (int threads : {1, 2, 5, 64}) {
    for (size_t count : {0, 1, 3, 100}) {
      EXPECT_TRUE(everyItemRanOnce(count, threads)) << threads << " threads, " << count << " items";
    }
  }
}

TEST(WorkQueue, ThreadsGrantedStayWithinTheirBounds) {
  const int most = std::numeric_limits<int>::max();
  for (auto [asked, granted] :
       std::vector<std::pair<int, int>>{{-5, 1},
                                        {0, 1},
                                        {1, 1},
                                        {8, 8},
                                        {MAXIMUM_THREADS, MAXIMUM_THREADS},
                                        {MAXIMUM_THREADS + 1, MAXIMUM_THREADS},
                                        {most, MAXIMUM_THREADS}}) {
    EXPECT_EQ(threadsGranted(asked), granted) << asked;
  }
  EXPECT_TRUE(everyItemRanOnce(3, most));
}

#if !defined(__SANITIZE_ADDRESS__)
// The address space this process has mapped, in bytes (0 where unknown).
rlim_t mappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    rlim_t kilobytes = 0;
    if (key == "VmSize:" && status >> kilobytes) return kilobytes * 1024;
  }
  return 0;
}

// Runs 2,000 items on as many threads within `room` bytes of address space
// and exits: 0 when every item ran once.
void runWithAddressSpace(rlim_t room) {
  rlimit limit{};
  limit.rlim_cur = room;
  limit.rlim_max = room;
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
  _exit(everyItemRanOnce(2000, 2000) ? 0 : 1);
}
#endif

// Far more threads than the address space left can hold stacks for: the
// system refuses some, and the items run on those it granted.
TEST(WorkQueue, ThreadsTheSystemRefusesAreDoneWithout) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the test leaves";
#else
  const rlim_t mapped = mappedBytes();
  if (mapped == 0) GTEST_SKIP() << "no /proc/self/status";
  EXPECT_EXIT(runWithAddressSpace(mapped + (rlim_t{256} << 20)), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
