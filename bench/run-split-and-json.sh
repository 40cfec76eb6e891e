#!/bin/sh
# Wall time of the piece-by-piece fit on one and on two threads, and of the
# JSON result against the report alone. Not a test: figures depend on the
# machine; run on an idle machine of at least two cores.
#
#   bench/run-split-and-json.sh [BINARY] [RUNS]
#
# Traces (made by make-trace.py in a scratch folder):
#   ten-chain  20,000 atoms, ten chains of 2,000: --split --threads 1 against 2
#   large      7,000 atoms, 14 chains of 500: --outputs json against report
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=$(cd "$(dirname "${1:-$here/../build/tracefit}")" && pwd)/$(basename "${1:-tracefit}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/python3 "$here/make-trace.py" mixed 20000 ten-chain.pdb --chain-residues 2000 --seed 5
/usr/bin/python3 "$here/make-trace.py" mixed 7000 large.pdb --chain-residues 500 --seed 6

# The median of the wall-clock seconds of RUNS runs of the command.
median_wall() {
  for run in $(seq "$runs"); do
    /usr/bin/time -f "%e" "$@" >/dev/null 2>>times.$$ || true
    tail -n 1 times.$$
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

one=$(median_wall "$binary" --pdbfile ten-chain.pdb --maxdegree 3 --split --threads 1 --outputs json --outdir out)
two=$(median_wall "$binary" --pdbfile ten-chain.pdb --maxdegree 3 --split --threads 2 --outputs json --outdir out)
echo "ten-chain --split: 1 thread ${one} s, 2 threads ${two} s, speed-up $(echo "$one / $two" | bc -l | cut -c1-4)"

report=$(median_wall "$binary" --pdbfile large.pdb --maxdegree 3 --outputs report --outdir out)
json=$(median_wall "$binary" --pdbfile large.pdb --maxdegree 3 --outputs json --outdir out)
echo "large: --outputs report ${report} s, --outputs json ${json} s, ratio $(echo "$json / $report" | bc -l | cut -c1-5)"
