#include "segmentation/ColumnSchedule.h"

#include <algorithm>
#include <limits>
#include <thread>

ColumnSchedule::ColumnSchedule(const CodeLengthMatrix& matrix, int aheadAtMost)
    : matrix(matrix),
      columns(matrix.getNumberOfResidues()),
      aheadAtMost(aheadAtMost),
      shortest(columns, 0.0),
      partial(columns, std::numeric_limits<double>::infinity()),
      openFrom(columns, 0),
      fitted(new std::atomic<bool>[columns]) {
  for (int j = 0; j < columns; j++) fitted[j].store(j == 0, std::memory_order_relaxed);
}

int ColumnSchedule::take() {
  int j = nextColumn.fetch_add(1);
  if (j >= columns) return 0;
  // Every stretch that starts beyond the settled columns costs a fit in
  // full, so a thread that has run too far ahead waits for them.
  while (j - 1 - lastSettled() > aheadAtMost) {
    if (failed.load(std::memory_order_relaxed)) return 0;
    settle();
    std::this_thread::yield();
  }
  return j;
}

void ColumnSchedule::finish(int j, double total, int open) {
  partial[j] = total;
  openFrom[j] = open;
  fitted[j].store(true, std::memory_order_release);
  settle();
}

void ColumnSchedule::settle() {
  std::unique_lock<std::mutex> lock(settling, std::try_to_lock);
  if (!lock.owns_lock()) return;
  int last = settled.load(std::memory_order_relaxed);
  while (last + 1 < columns && fitted[last + 1].load(std::memory_order_acquire)) {
    last++;
    shortest[last] = settledTotal(last);
    settled.store(last, std::memory_order_release);
  }
}

// The same minimum over the same exact totals as a fill on one thread.
double ColumnSchedule::settledTotal(int j) const {
  double total = partial[j];
  for (int i = std::max(openFrom[j], std::max(0, j - matrix.getSpan() + 1)); i < j; i++) {
    if (!matrix.isFitted(i, j)) continue;
    double candidate = matrix.get(i, j) + shortest[i];
    if (candidate < total) total = candidate;
  }
  return total;
}
