#include "support/HeapPages.h"

// Included first: they tell whether the C library is glibc.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The step the heap grows by; a run of 100,000 atoms fits in two.
constexpr std::size_t HEAP_STEP = std::size_t(64) << 20;
constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;
// Blocks small enough to come from the heap, not from a mapping of their own.
constexpr std::size_t BLOCK = std::size_t(64) << 10;

char* breakAddress() { return static_cast<char*>(sbrk(0)); }

}  // namespace

void backHeapWithLargePages() {
  // Each time the heap grows, it grows by the step; memory freed at its top
  // is kept up to the step too, so the marked pages stay in use.
  if (mallopt(M_TOP_PAD, static_cast<int>(HEAP_STEP)) == 0) return;
  char* before = breakAddress();
  if (before == reinterpret_cast<char*>(-1)) return;
  // Allocates until the heap has grown once: at most the free memory the
  // heap holds now, and a few blocks more.
  const std::size_t limit = mallinfo2().fordblks / BLOCK + 4;
  std::vector<void*> blocks;
  blocks.reserve(limit);
  while (breakAddress() == before && blocks.size() < limit) {
    void* block = std::malloc(BLOCK);
    if (block == nullptr) break;
    blocks.push_back(block);
  }
  char* after = breakAddress();
  for (void* block : blocks) std::free(block);
  const std::uintptr_t start =
      (reinterpret_cast<std::uintptr_t>(before) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after);
  if (end <= start) return;
  // A refusal (no transparent huge pages in this kernel) leaves small pages.
  madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

#else

void backHeapWithLargePages() {}

#endif
