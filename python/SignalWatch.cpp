/*
 * Runs work off the interpreter's lock while the calling thread polls for signals. A handler's
 * exception is kept in `raised` and sets the stopping flag, which the work reads through
 * stopRequested(); run() then still waits for the work to end before throwing. One object serves
 * one run, as neither member is reset.
 */
#include "python/SignalWatch.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace py = pybind11;

std::function<bool()> SignalWatch::stopRequested() {
  return [this] { return stopping.load(std::memory_order_relaxed); };
}

void SignalWatch::runHandlers() {
  py::gil_scoped_acquire locked;
  if (PyErr_CheckSignals() == 0) return;
  raised.emplace();
  stopping.store(true, std::memory_order_relaxed);
}

void SignalWatch::run(const std::function<void()>& work, size_t atoms) {
  if (atoms < WATCHED_ATOMS) {
    py::gil_scoped_release unlocked;
    work();
    return;
  }
  std::exception_ptr failure;
  {
    py::gil_scoped_release unlocked;
    std::mutex guard;
    std::condition_variable ended;
    bool done = false;
    auto body = [&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(guard);
      done = true;
      ended.notify_all();
    };
    std::thread fitting;
    try {
      fitting = std::thread(body);
    } catch (const std::system_error&) {
      body();
    }
    if (fitting.joinable()) {
      std::unique_lock<std::mutex> lock(guard);
      while (!ended.wait_for(lock, CHECK_INTERVAL, [&] { return done; })) {
        if (raised) continue;
        // Freed first so that the worker can report its end while this thread waits for the
        // interpreter's lock.
        lock.unlock();
        runHandlers();
        lock.lock();
      }
      lock.unlock();
      fitting.join();
    }
  }
  if (raised) throw *raised;
  if (failure) std::rethrow_exception(failure);
}
