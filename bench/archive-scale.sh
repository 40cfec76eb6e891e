#!/bin/sh
# Predicted-model archives at scale: generated models whose lengths spread
# as the AlphaFold database's do (log-normal, median about 300 residues,
# 16 to 2,700), written as gzip-compressed mmCIF members of tar shards as
# that database ships them, fitted through workflow/Snakefile (one job and
# one tracefit process per shard). Prints the structures fitted, the CPU of
# the whole run against the tool's own and structures per CPU-second. Not a
# test: figures depend on the machine.
#
#   bench/archive-scale.sh [MODELS] [SHARDS] [CORES]     # 100000 100 2
#
# TRACEFIT_BENCH_KEEP=1 keeps the scratch folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
models=${1:-100000}
shards=${2:-100}
cores=${3:-2}
binary="$root/build/tracefit"
[ -x "$binary" ] || { echo "build tracefit first: $binary" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tracefit-archives.XXXXXX")
[ "${TRACEFIT_BENCH_KEEP:-}" = 1 ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"

started=$(date +%s)
/usr/bin/python3 - "$here/make-trace.py" "$work/in" "$models" "$shards" <<'PY'
import gzip, importlib, io, math, os, random, sys, tarfile
sys.path.insert(0, os.path.dirname(sys.argv[1]))
sys.dont_write_bytecode = True
make_trace = importlib.import_module("make-trace")
folder, models, shards = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
scratch = os.path.join(folder, "model.cif")
rng = random.Random(26)
per_shard = -(-models // shards)
for shard in range(shards):
    first = shard * per_shard
    if first >= models:
        break
    with tarfile.open(os.path.join(folder, "shard%03d.tar" % shard), "w") as archive:
        for number in range(first, min(models, first + per_shard)):
            residues = int(min(2700, max(16, rng.lognormvariate(math.log(300), 0.6))))
            trace_rng = random.Random(number)
            make_trace.write_mmcif(make_trace.build("mixed", residues, trace_rng), scratch,
                                   trace_rng)
            with open(scratch, "rb") as text:
                data = gzip.compress(text.read(), mtime=0)
            member = tarfile.TarInfo("AF-G%07d-F1-model_v4.cif.gz" % number)
            member.size, member.mtime = len(data), 0
            archive.addfile(member, io.BytesIO(data))
os.remove(scratch)
PY
echo "generated $models models in $shards shards in $(( $(date +%s) - started )) s"

cd "$work"
# Every shard its own job: the groups hold one shard each.
/usr/bin/time -f "%e %U %S" -o time.txt \
  snakemake -s "$root/workflow/Snakefile" --cores "$cores" --quiet \
    --config input="$work/in" results="$work/out" tracefit="$binary" group_size=1 \
    > console.txt 2>&1 || { tail -20 console.txt; exit 1; }

/usr/bin/python3 - "$work/out" time.txt "$cores" <<'PY'
import csv, glob, re, sys
out, timing, cores = sys.argv[1], sys.argv[2], int(sys.argv[3])
rows = list(csv.DictReader(open(out + "/summary.tsv"), delimiter="\t", quoting=csv.QUOTE_NONE))
wall, user, system = map(float, open(timing).read().split()[-3:])
run_cpu = user + system
tool = 0.0
for log in glob.glob(out + "/logs/fit-*.log"):
    found = re.search(r"tracefit process: exit status \S+, ([0-9.]+) s of CPU", open(log).read())
    tool += float(found.group(1)) if found else 0.0
fits = sum(float(r["cpu_seconds"] or 0) for r in rows)
residues = sum(int(r["residues"] or 0) for r in rows)
status = {s: sum(r["status"] == s for r in rows) for s in ("ok", "refused", "failed", "missing")}
print(f"structures       {len(rows)}: {status['ok']} fitted, {status['refused']} refused, "
      f"{status['failed']} failed, {status['missing']} missing; {residues} residues")
print(f"wall             {wall:.1f} s on {cores} cores")
print(f"CPU of the run   {run_cpu:.1f} s (snakemake, its jobs and the tool)")
print(f"tool processes   {tool:.1f} s, of which fitting (cpu_seconds) {fits:.1f} s and "
      f"reading and writing {tool - fits:.1f} s")
print(f"workflow adds    {run_cpu - tool:.1f} s = {(run_cpu - tool) / tool * 100:.2f} % of the "
      f"tool's CPU")
print(f"per CPU second   {len(rows) / run_cpu:.1f} structures, {residues / run_cpu:.0f} residues; "
      f"{run_cpu / len(rows) * 1000:.2f} ms of CPU per structure, "
      f"{run_cpu / residues * 1000:.4f} ms per residue")
PY
