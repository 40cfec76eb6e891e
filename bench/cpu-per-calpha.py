#!/usr/bin/python3
"""CPU per C-alpha atom of two tracefit binaries, side by side.

Usage: cpu-per-calpha.py NEW OLD [--repeats N] [--work DIR] [--threads-chain]

Both binaries fit, at --maxdegree 3 with only the report written, three
traces: a generated 10,000-atom trace (make-trace.py mixed, seed 1), 3J6R
from ../shared/data or ../shared/mmcif (skipped when absent) and a generated
trace of 8,000 atoms in 20 chains (mixed, seed 2). Each run is repeated
(default 3 times, the two binaries taking turns) and the smallest user +
system CPU time of the child counts. Printed per trace: milliseconds of CPU
per C-alpha for each binary and the ratio NEW / OLD, with the machine's load
(/proc/loadavg) at the start and the end, as other work on the machine
slows both.

With --threads-chain, NEW also fits one 20,000-atom chain (mixed, seed 3)
with --threads 1 and --threads 2, the two taking turns (--repeats times
each): the best and the median wall times, the speed-ups and whether the
runs wrote the same files (CPU time figures masked).
"""

import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from benchtools import executables, make_trace

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)
SHARED = os.path.normpath(os.path.join(PROJECT, "..", "shared"))
CPU_TIME = re.compile(rb"CPU time used: [0-9.e+-]+ secs\.")


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def find_3j6r():
    for folder, name in (("data", "3J6R.pdb"), ("data", "3j6r.pdb"), ("mmcif", "3J6R.cif"),
                         ("mmcif", "3j6r.cif"), ("mmcif", "3J6R.cif.gz")):
        path = os.path.join(SHARED, folder, name)
        if os.path.exists(path):
            return path
    return None


def calpha_count(path):
    """ATOM records named CA in the first model of a PDB file."""
    count = 0
    with open(path) as f:
        for line in f:
            if line.startswith("ENDMDL"):
                break
            if line.startswith("ATOM") and line[12:16].strip() == "CA":
                count += 1
    return count


def run(binary, trace, work, extra=()):
    """One run in a fresh folder; returns (cpu seconds, wall seconds, folder)."""
    folder = tempfile.mkdtemp(prefix="run-", dir=work)
    os.makedirs(os.path.join(folder, "output"))
    command = [binary, "--pdbfile", trace, "--maxdegree", "3"] + list(extra)
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed on %s" % (binary, trace))
    return usage.ru_utime + usage.ru_stime, wall, folder


def files_of(folder):
    found = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = CPU_TIME.sub(b"CPU time used: *", f.read())
    return found


def side_by_side(new, old, traces, repeats, work):
    print("load at start: %s" % load())
    print("%-28s %7s %12s %12s %7s" % ("trace", "C-alpha", "new ms/CA", "old ms/CA", "ratio"))
    for name, path in traces:
        atoms = calpha_count(path)
        best = {new: float("inf"), old: float("inf")}
        for _ in range(repeats):
            for binary in (new, old):
                cpu, _, folder = run(binary, path, work, ["--outputs", "report"])
                shutil.rmtree(folder)
                best[binary] = min(best[binary], cpu)
        a = 1000 * best[new] / atoms
        b = 1000 * best[old] / atoms
        print("%-28s %7d %12.4f %12.4f %7.3f" % (name, atoms, a, b, a / b))
    print("load at end:   %s" % load())


def threads_chain(new, work, repeats):
    trace = make_trace(work, "mixed", 20000, 3)
    print("one chain of 20,000 atoms, load at start: %s" % load())
    walls = {1: [], 2: []}
    outputs = {}
    # One and two threads take turns, so that a slow spell of the machine
    # slows both alike.
    for _ in range(repeats):
        for threads in (1, 2):
            _, wall, folder = run(new, trace, work, ["--threads", str(threads)])
            walls[threads].append(wall)
            outputs[threads] = files_of(folder)
            shutil.rmtree(folder)
    for threads in (1, 2):
        print("  --threads %d: %.3f s wall at best, %.3f s median of %d" %
              (threads, min(walls[threads]), statistics.median(walls[threads]), repeats))
    print("  speed-up: %.2fx at best, %.2fx of the medians; files %s" %
          (min(walls[1]) / min(walls[2]),
           statistics.median(walls[1]) / statistics.median(walls[2]),
           "identical" if outputs[1] == outputs[2] else "DIFFER"))
    print("  load at end: %s" % load())
    return outputs[1] == outputs[2]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("new")
    parser.add_argument("old")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(),
                                                       "tracefit-cpu-per-calpha"))
    parser.add_argument("--threads-chain", action="store_true",
                        help="also time one long chain on one and two threads")
    args = parser.parse_args()
    new, old = executables(args.new, args.old)
    os.makedirs(args.work, exist_ok=True)

    traces = [("generated 10,000 atoms", make_trace(args.work, "mixed", 10000, 1))]
    real = find_3j6r()
    if real and real.endswith(".pdb"):
        traces.append(("3J6R", real))
    else:
        print("note: 3J6R not found in %s, skipped" % SHARED)
    traces.append(("generated 8,000 in 20 chains",
                   make_trace(args.work, "mixed", 8000, 2, ["--chain-residues", "400"])))
    side_by_side(new, old, traces, args.repeats, args.work)
    if args.threads_chain and not threads_chain(new, args.work, args.repeats):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
