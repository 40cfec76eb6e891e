#include "support/WorkQueue.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

int threadsGranted(int asked) { return std::min(std::max(asked, 1), MAXIMUM_THREADS); }

std::vector<std::exception_ptr> runOnThreads(size_t count, int threads,
                                             const std::function<void(size_t)>& work) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<size_t> next{0};
  // Each thread writes only the slots of the items it took.
  auto worker = [&]() {
    for (size_t k = next++; k < count; k = next++) {
      try {
        work(k);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    }
  };
  size_t workers = std::min<size_t>(static_cast<size_t>(threadsGranted(threads)), count);
  std::vector<std::thread> running;
  // A system that grants fewer threads than asked for (a very large count,
  // a limit on processes or memory) gets the work done by those it grants:
  // every item is taken from the one queue by whichever thread is free.
  try {
    if (workers > 1) running.reserve(workers - 1);
    for (size_t k = 1; k < workers; k++) running.emplace_back(worker);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  worker();
  for (std::thread& thread : running) thread.join();
  return failures;
}
