#!/bin/bash
# Reading PDBx/mmCIF: the tool's reader (vorn::MmcifParser) against gemmi's
# C++ reader alone (gemmi::read_cif_gz and make_structure), side by side on
# the real entry ../shared/mmcif/3SN6.cif.gz (gzip, 10,000 atoms, 5 chains)
# and on a generated 150,000-atom C-alpha trace in mmCIF (21 columns, 16
# chains). Each file is read REPEATS times by each reader, in turn; the
# median CPU seconds are shown, and their ratio (the tool's reader aims at
# no more than 1.5 times gemmi's time).
#
# Usage: bench/read-mmcif.sh [--build DIR] [--work DIR] [--repeats N]
#   --build    build folder (default build-bench); tracefit_read_mmcif is
#              configured and built there when missing
#   --work     folder for the generated file (default /tmp/tracefit-bench)
#   --repeats  readings of each file by each reader (default 7)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
project="$(dirname "$here")"
build="$project/build-bench"
work="${TMPDIR:-/tmp}/tracefit-bench"
repeats=7
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --repeats) repeats="$2"; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

reader="$build/bench/tracefit_read_mmcif"
if [ ! -x "$reader" ]; then
  cmake -S "$project" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRACEFIT_BENCH=ON \
    -DTRACEFIT_TESTS=OFF > /dev/null
  cmake --build "$build" -j2 --target tracefit_read_mmcif > /dev/null
fi
mkdir -p "$work/traces"
generated="$work/traces/mixed-150000.cif"
[ -f "$generated" ] || /usr/bin/python3 "$here/make-trace.py" mixed 150000 "$generated" --mmcif

echo "Reading mmCIF, median CPU seconds of $repeats readings each," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-22s %10s %10s %8s %10s\n" "file" "tracefit" "gemmi" "ratio" "atoms"
for file in "$project/../shared/mmcif/3SN6.cif.gz" "$generated"; do
  if [ ! -f "$file" ]; then
    echo "$(basename "$file"): not found, skipped"
    continue
  fi
  "$reader" "$file" "$repeats" | awk -v name="$(basename "$file")" '
    /^tool_seconds/ { tool = $2; atoms = $4 }
    /^gemmi_seconds/ { gemmi = $2 }
    /^ratio/ { ratio = $2 }
    END { printf "%-22s %10.3f %10.3f %8.2f %10d\n", name, tool, gemmi, ratio, atoms }'
done
