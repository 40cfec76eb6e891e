#!/bin/bash
# Whole-run benchmarks of tracefit at --maxdegree 3, every output written:
# CPU seconds, peak resident memory and residues per second for synthetic
# C-alpha traces of 1,000 to 100,000 atoms and for the real structures of
# 300 to 3,000 residues in ../shared/data; the growth of the time from 1,000
# to 100,000 atoms; and the time to read a 100,000-atom file against gemmi's
# Python reader, both timed on the reading alone. Traces below 10,000 atoms
# and the real structures are run three times and the median is shown; the
# smallest trace of each kind runs three more times after the largest, and
# its median covers all six runs. Last, bench/read-mmcif.sh compares the
# mmCIF reader with gemmi's C++ reader.
#
# Usage: bench/run-benchmarks.sh [--build DIR] [--work DIR] [--quick]
#                                [--sizes "1000 10000 100000"]
#                                [--kinds "helix strand random mixed"]
#   --build  build folder (default build-bench); the tool, tracefit_read and
#            tracefit_kernels are configured and built there when missing
#   --work   folder for the traces and the runs (default /tmp/tracefit-bench)
#   --quick  sizes 1000 and 10000 only, no reading comparisons
# The kernel benchmarks are separate: DIR/bench/tracefit_kernels.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
project="$(dirname "$here")"
build="$project/build-bench"
work="${TMPDIR:-/tmp}/tracefit-bench"
sizes="1000 10000 100000"
kinds="helix strand random mixed"
quick=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" 2>/dev/null && pwd || echo "$2")"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --kinds) kinds="$2"; shift 2 ;;
    --quick) quick=1; sizes="1000 10000"; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

python=/usr/bin/python3
tool="$build/tracefit"
reader="$build/bench/tracefit_read"
if [ ! -x "$tool" ] || [ ! -x "$reader" ]; then
  cmake -S "$project" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRACEFIT_BENCH=ON \
    -DTRACEFIT_TESTS=OFF > /dev/null
  cmake --build "$build" -j2 --target tracefit tracefit_read tracefit_kernels > /dev/null
fi
mkdir -p "$work/traces"

# Runs the tool on one file in a fresh folder with output/, as many times as
# asked (default 1), and prints one line "cpu_seconds peak_mib" per run
# (user + system time; maximum resident set size).
runs() {
  local file="$1" repeats="${2:-1}" run="$work/run" r
  for ((r = 0; r < repeats; r++)); do
    rm -rf "$run"
    mkdir -p "$run/output"
    (cd "$run" && /usr/bin/time -o "$run/time" -f "%U %S %M" "$tool" --pdbfile "$file" \
      --maxdegree 3 > "$run/stdout")
    awk '{ printf "%.2f %.1f\n", $1 + $2, $3 / 1024 }' "$run/time"
    rm -rf "$run"
  done
}

# The median CPU time and the largest peak of the runs listed in a file.
summarize() {
  sort -n "$1" | awk '{ cpu[NR] = $1; if ($2 > mib) mib = $2 }
    END { printf "%s %s\n", (NR % 2 ? cpu[(NR + 1) / 2] : (cpu[NR / 2] + cpu[NR / 2 + 1]) / 2), mib }'
}

# Short runs are repeated: a single run of a fraction of a second is at the
# mercy of the timer's resolution and of the machine's moment.
repeatsFor() { if [ "$1" -lt 10000 ]; then echo 3; else echo 1; fi; }

row() {  # name residues cpu mib
  awk -v n="$1" -v r="$2" -v c="$3" -v m="$4" 'BEGIN {
    rate = c > 0 ? r / c : 0; per = r > 0 ? 1000 * c / r : 0
    printf "%-28s %9d %10.2f %10.1f %12.0f %10.3f\n", n, r, c, m, rate, per }'
}

header() {
  printf "%-28s %9s %10s %10s %12s %10s\n" "trace" "residues" "cpu_s" "peak_MiB" \
    "residues/s" "ms/residue"
}

echo "tracefit $(git -C "$project" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) cores," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "== Synthetic traces, --maxdegree 3, all outputs written"
header
declare -A seconds
first=$(echo "$sizes" | awk '{ print $1 }')
last=$(echo "$sizes" | awk '{ print $NF }')
for kind in $kinds; do
  for size in $sizes; do
    file="$work/traces/$kind-$size.pdb"
    [ -f "$file" ] || "$python" "$here/make-trace.py" "$kind" "$size" "$file"
    runs "$file" "$(repeatsFor "$size")" > "$work/samples-$kind-$size"
  done
  # The smallest trace again after the largest: the speed of a virtual
  # machine drifts over minutes, and both ends of the growth below should
  # see it alike.
  if [ "$first" != "$last" ]; then
    runs "$work/traces/$kind-$first.pdb" "$(repeatsFor "$first")" >> "$work/samples-$kind-$first"
  fi
  for size in $sizes; do
    read -r cpu mib <<< "$(summarize "$work/samples-$kind-$size")"
    seconds[$kind-$size]=$cpu
    row "$kind-$size" "$size" "$cpu" "$mib"
  done
done

echo
echo "== Real structures of 300 to 3,000 residues (../shared/data), --maxdegree 3"
header
data="$project/../shared/data"
for name in 2cas.pdb.gz 1igy.pdb 3J6R.pdb; do
  [ -f "$data/$name" ] || continue
  residues=$("$reader" "$data/$name" | awk '/read_seconds/ { print $4 }')
  runs "$data/$name" 3 > "$work/samples-$name"
  read -r cpu mib <<< "$(summarize "$work/samples-$name")"
  row "$name" "$residues" "$cpu" "$mib"
done

if [ "$first" != "$last" ]; then
  echo
  echo "== Growth: time($last) / time($first), same kind"
  for kind in $kinds; do
    awk -v k="$kind" -v a="${seconds[$kind-$first]}" -v b="${seconds[$kind-$last]}" \
      'BEGIN { printf "%-10s %8.1f\n", k, (a > 0 ? b / a : 0) }'
  done
fi

if [ "$quick" = 1 ]; then exit 0; fi

echo
echo "== Reading a 100,000-atom file (CPU seconds of the reading alone, best of 3)"
file="$work/traces/mixed-100000.pdb"
[ -f "$file" ] || "$python" "$here/make-trace.py" mixed 100000 "$file"
ours=$("$reader" "$file" 3 | awk '/read_seconds/ { print $2 }')
theirs=$("$python" - "$file" <<'EOF'
import sys, time
import gemmi
best = None
for _ in range(3):
    start = time.process_time()
    structure = gemmi.read_structure(sys.argv[1])
    spent = time.process_time() - start
    best = spent if best is None else min(best, spent)
print("%.3f" % best)
EOF
)
awk -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "tracefit reader %8.3f s\ngemmi           %8.3f s\nratio           %8.2f\n", a, b, a / b }'

echo
"$here/read-mmcif.sh" --build "$build" --work "$work"
