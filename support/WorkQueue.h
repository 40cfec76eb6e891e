#ifndef TRACEFIT_SUPPORT_WORKQUEUE_H
#define TRACEFIT_SUPPORT_WORKQUEUE_H

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

// Runs work(0) .. work(count - 1) on at most `threads` threads, the calling
// thread one of them, each thread taking the next item left. What an item
// throws is kept, not rethrown: the result holds, for every item, the
// exception that ended it (empty for an item that ended normally). Where
// the system grants fewer threads, the items run on those it grants. The
// one pool of threads of the tool.
std::vector<std::exception_ptr> runOnThreads(size_t count, int threads,
                                             const std::function<void(size_t)>& work);

#endif
