#ifndef TRACEFIT_SEGMENTATION_COLUMNSCHEDULE_H
#define TRACEFIT_SEGMENTATION_COLUMNSCHEDULE_H

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "segmentation/CodeLengthMatrix.h"

// The columns of a code-length matrix as several threads fill them for the
// shortest segmentation: each thread takes the next column left, so that a
// thread whose columns happen to be cheap takes more of them instead of
// waiting for the others, and the columns are settled in order by whichever
// thread finds the next one fitted. Settling column j makes shortest[j], the
// shortest message for residues 0 .. j, known: the smaller of the total the
// thread found over the starts settled while it fitted the column and the
// exact totals of the stretches it had to fit in full, as their start was
// still open.
class ColumnSchedule {
 public:
  // The columns of `matrix`, which the threads fill; column 0 is settled.
  // A thread runs at most `aheadAtMost` columns past the last settled one.
  ColumnSchedule(const CodeLengthMatrix& matrix, int aheadAtMost);

  // The next column left, once it is at most `aheadAtMost` columns ahead;
  // the thread settles what it can while it waits. 0 when none is left or
  // another thread failed.
  int take();
  // Column j is fitted: `total` is the shortest total through the
  // stretches that start before `openFrom`; those from `openFrom` on hold
  // their exact lengths in the matrix.
  void finish(int j, double total, int openFrom);
  // Lets the threads that wait for columns give up.
  void fail() { failed.store(true); }

  // The last settled column: shortest[0 .. lastSettled()] may be read.
  int lastSettled() const { return settled.load(std::memory_order_acquire); }
  // The shortest message for residues 0 .. j of every settled column j.
  const std::vector<double>& shortestTotals() const { return shortest; }

 private:
  // Settles the fitted columns that follow the last settled one, unless
  // another thread is at it already.
  void settle();
  double settledTotal(int j) const;

  const CodeLengthMatrix& matrix;
  const int columns;
  const int aheadAtMost;
  std::vector<double> shortest;
  std::vector<double> partial;
  std::vector<int> openFrom;
  std::unique_ptr<std::atomic<bool>[]> fitted;
  std::atomic<int> settled{0};
  std::atomic<int> nextColumn{1};
  std::atomic<bool> failed{false};
  std::mutex settling;
};

#endif
