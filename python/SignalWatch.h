#ifndef TRACEFIT_PYTHON_SIGNALWATCH_H
#define TRACEFIT_PYTHON_SIGNALWATCH_H

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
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
class SignalWatch {
 public:
  static constexpr std::chrono::milliseconds CHECK_INTERVAL{50};

  // Runs work as above; call it with the lock held. Rethrows what the work
  // threw, unless a handler raised. Where the system grants no thread, the
  // work runs on the calling thread, as a fit that Ctrl-C waits for.
  void run(const std::function<void()>& work);
  // For FitOptions::stopRequested of the work's fits, while this lives.
  std::function<bool()> stopRequested();

 private:
  // With the lock: runs the handlers, and keeps the exception one raised.
  void runHandlers();

  std::atomic<bool> stopping{false};
  std::optional<pybind11::error_already_set> raised;
};

#endif
