#!/bin/sh
# The workflow for many structures at scale: generated traces whose lengths
# spread as protein entries do (50 to 5,000 residues, median about 300),
# plus the real files of ../shared/data, fitted through workflow/Snakefile
# on this machine. Prints structures per hour, residues per second, and the
# CPU the workflow adds to the tool's own. Not a test: figures depend on
# the machine.
#
#   bench/workflow-scale.sh [STRUCTURES] [GROUP_SIZE] [CORES] [SNAKEMAKE OPTIONS ...]
#
# STRUCTURES (2000) counts the real files too; GROUP_SIZE (the config's
# group_size when absent) is the number of structures a job fits one after
# another; with 1, every structure is a job and the figure "workflow CPU per
# job" is the engine's cost of a job. TRACEFIT_BENCH_KEEP=1 keeps the
# scratch folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
count=${1:-2000}
group=${2:-}
cores=${3:-2}
shift $(($# < 3 ? $# : 3))
binary="$root/build/tracefit"
data="$root/../shared/data"
[ -x "$binary" ] || { echo "build tracefit first: $binary" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tracefit-scale.XXXXXX")
[ "${TRACEFIT_BENCH_KEEP:-}" = 1 ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"

real=0
if [ -d "$data" ]; then
  for file in "$data"/*.pdb "$data"/*.pdb.gz "$data"/*.ent; do
    [ -f "$file" ] && cp "$file" "$work/in/" && real=$((real + 1))
  done
fi

# Lengths drawn from a log-normal spread cut to 50..5,000 residues; the
# traces are written by make-trace.py's own functions in one process.
/usr/bin/python3 - "$here/make-trace.py" "$work/in/generated" $((count - real)) <<'PY'
import importlib, math, os, random, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
sys.dont_write_bytecode = True
make_trace = importlib.import_module("make-trace")
folder, count = sys.argv[2], int(sys.argv[3])
rng = random.Random(16)
for number in range(count):
    atoms = int(min(5000, max(50, rng.lognormvariate(math.log(300), 0.8))))
    sub = os.path.join(folder, "%02d" % (number % 50))
    os.makedirs(sub, exist_ok=True)
    trace_rng = random.Random(number)
    points = make_trace.build("mixed", atoms, trace_rng)
    make_trace.write(points, os.path.join(sub, "trace%05d.pdb" % number), trace_rng)
PY

cd "$work"
set -- "$@" --config input="$work/in" results="$work/out" tracefit="$binary"
[ -n "$group" ] && set -- "$@" group_size="$group"
/usr/bin/time -f "%e %U %S" -o time.txt \
  snakemake -s "$root/workflow/Snakefile" --cores "$cores" --quiet "$@" > console.txt 2>&1 || {
  tail -20 console.txt; exit 1; }

jobs=$(grep -c . "$work/out/logs/"* /dev/null | awk -F: '$2 > 0' | wc -l)
/usr/bin/python3 - "$work/out/summary.tsv" time.txt "$jobs" "$cores" <<'PY'
import csv, glob, os, re, sys
rows = list(csv.DictReader(open(sys.argv[1]), delimiter="\t", quoting=csv.QUOTE_NONE))
wall, user, system = map(float, open(sys.argv[2]).read().split()[-3:])
jobs, cores = int(sys.argv[3]), int(sys.argv[4])
run_cpu = user + system
fits = sum(float(r["cpu_seconds"] or 0) for r in rows)
# Each job's log ends with the CPU seconds of its tracefit process.
tool = 0.0
for log in glob.glob(os.path.join(os.path.dirname(sys.argv[1]), "logs", "fit-*.log")):
    found = re.search(r"tracefit process: exit status \S+, ([0-9.]+) s of CPU", open(log).read())
    tool += float(found.group(1)) if found else 0.0
residues = sum(int(r["residues"] or 0) for r in rows)
status = {s: sum(r["status"] == s for r in rows) for s in ("ok", "refused", "failed")}
print(f"structures       {len(rows)} ({status['ok']} fitted, {status['refused']} refused, {status['failed']} failed), {residues} residues, {jobs} jobs")
print(f"wall             {wall:.1f} s on {cores} cores: {len(rows) / wall * 3600:.0f} structures per hour, {residues / wall:.0f} residues per second")
print(f"CPU of the run   {run_cpu:.1f} s (snakemake, its jobs and the tool)")
print(f"tool processes   {tool:.1f} s (of which fits, cpu_seconds: {fits:.1f} s)")
print(f"workflow adds    {run_cpu - tool:.1f} s = {(run_cpu - tool) / tool * 100:.1f} % of the tool's CPU "
      f"({(run_cpu - fits) / fits * 100:.1f} % of the fits'), {(run_cpu - tool) / jobs:.3f} s per job")
print(f"cores busy       {run_cpu / wall / cores * 100:.0f} % of the run's wall time")
PY
