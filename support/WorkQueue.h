#ifndef TRACEFIT_SUPPORT_WORKQUEUE_H
#define TRACEFIT_SUPPORT_WORKQUEUE_H

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

// The most threads a pool runs, whatever it is asked: beyond the machine's
// own threads more add memory, not speed, and a count near the largest int
// would ask the system for more threads and bookkeeping than it has.
constexpr int MAXIMUM_THREADS = 256;

// The threads a pool runs when asked for that many: 1 to MAXIMUM_THREADS.
int threadsGranted(int asked);

// Runs work(0) .. work(count - 1) on at most threadsGranted(threads) threads, the calling
// thread one of them, each thread taking the next item left. What an item
// throws is kept, not rethrown: the result holds, for every item, the
// exception that ended it (empty for an item that ended normally). Where
// the system grants fewer threads, the items run on those it grants. The
// one pool of threads of the tool.
std::vector<std::exception_ptr> runOnThreads(size_t count, int threads,
                                             const std::function<void(size_t)>& work);

#endif
