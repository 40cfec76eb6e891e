#!/bin/sh
# Installs what is missing, builds tracefit with its tests and runs them: once
# as released, once under the address and undefined-behaviour sanitizers.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
# Every C++ source laid out as .clang-format says, before anything is built.
scripts/check-format.sh
jobs=2

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRACEFIT_TESTS=ON
cmake --build build -j$jobs
ctest --test-dir build --output-on-failure -j$jobs

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACEFIT_TESTS=ON \
  -DTRACEFIT_SANITIZE=ON
cmake --build build-sanitize -j$jobs
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j$jobs
