#ifndef TRACEFIT_PYTHON_SIGNALWATCH_H
#define TRACEFIT_PYTHON_SIGNALWATCH_H

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

// Fits that Ctrl-C interrupts. The work runs on a thread of its own without
// the interpreter's lock, while the calling thread waits and, every
// CHECK_INTERVAL, takes the lock back for a moment to run Python's signal
// handlers (only the main thread runs them, and only with the lock). Once a
// handler raises (SIGINT's raises KeyboardInterrupt) every fit of the work
// is asked to stop before its next column, and when the work has ended the
// handler's exception is raised instead of the work's result.
//
// The fits' threads never touch the interpreter: they only read the flag
// that stopRequested() hands them, whichever thread fits.
//
// Fits of fewer than WATCHED_ATOMS atoms in all end within a fraction of a
// second: they run on the calling thread, sparing the start of a thread
// (tens of microseconds, as long as a fit of a few atoms), and Ctrl-C is
// answered when they end.
class SignalWatch {
 public:
  static constexpr std::chrono::milliseconds CHECK_INTERVAL{50};
  static constexpr size_t WATCHED_ATOMS = 2000;

  // Runs work, a fit of `atoms` atoms in all (of a file: unknown, as many
  // as could be), as above; call it with the lock held. Rethrows what the
  // work threw, unless a handler raised. Where the system grants no thread,
  // the work runs on the calling thread, as a fit that Ctrl-C waits for.
  void run(const std::function<void()>& work, size_t atoms = WATCHED_ATOMS);
  // For FitOptions::stopRequested of the work's fits, while this lives.
  std::function<bool()> stopRequested();

 private:
  // With the lock: runs the handlers, and keeps the exception one raised.
  void runHandlers();

  std::atomic<bool> stopping{false};
  std::optional<pybind11::error_already_set> raised;
};

#endif
