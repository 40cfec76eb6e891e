#!/bin/sh
# Builds the fuzz targets with clang and runs each for the given number of
# seconds, one after the other on one core (the PDB reader first, then the
# whole run road, then the mmCIF reader with its run road, then the road of
# runs of tar archives).
# Usage: fuzz/run-fuzzers.sh SECONDS [TARGETS], TARGETS a list of reader,
# run, mmcif and tar (default all four).
# The growing corpora, logs and any finding ("crash-*", "timeout-*",
# "leak-*", "oom-*") go to build-fuzz/; the seed corpora in fuzz/corpus/
# and fuzz/corpus-mmcif/ are never changed. Exits non-zero when a fuzzer
# reports a finding.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run-fuzzers.sh SECONDS [TARGETS]}
targets=${2:-"reader run mmcif tar"}
build=$(pwd)/${TRACEFIT_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRACEFIT_FUZZ=ON -DTRACEFIT_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target tracefit_reader_fuzzer tracefit_run_fuzzer \
  tracefit_mmcif_fuzzer tracefit_tar_fuzzer >/dev/null

status=0
for target in $targets; do
  seeds=fuzz/corpus dict=fuzz/pdb.dict
  case $target in
    reader) max_len=8192 ;;
    # Room for a trace of the fuzz target's largest size, one line per atom.
    run) max_len=16384 ;;
    mmcif) max_len=16384 seeds=fuzz/corpus-mmcif dict=fuzz/mmcif.dict ;;
    # Tar headers are 512-byte blocks: room for a few members.
    tar) max_len=65536 seeds=fuzz/corpus-tar dict=fuzz/tar.dict ;;
    *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
  esac
  work="$build/fuzz-$target"
  mkdir -p "$work/corpus" "$work/findings"
  cp -n "$seeds"/* "$work/corpus/" 2>/dev/null || true
  log="$work/$(date +%Y%m%d-%H%M%S).log"
  echo "fuzzing $target for $seconds s (log: $log)"
  # stdout of the run (its progress lines) is closed: it would only slow the
  # fuzzer down. A hang is any input that takes over 20 s.
  if ! "$build/fuzz/tracefit_${target}_fuzzer" "$work/corpus" \
    -dict="$(pwd)/$dict" -max_total_time="$seconds" -max_len=$max_len -timeout=20 \
    -rss_limit_mb=4096 -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" >"$log" 2>&1; then
    echo "FINDING in $target: see $log and $work/findings/"
    status=1
  fi
  grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|Done )" "$log" || true
done
exit $status
