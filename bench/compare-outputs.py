#!/usr/bin/python3
"""Runs two tracefit binaries on the same inputs and compares every output.

Usage: compare-outputs.py CANDIDATE REFERENCE [--cache DIR] [--only TEXT] [--list]
                          [--generated N]

Both binaries run, one case at a time, in fresh working directories on:
  - the golden cases of tests/golden/<case>/ (args, input/, dirs), if any;
  - every file of ../shared/data and ../shared/mmcif at --maxdegree 1, 2
    and 3;
  - runs with the newer options: --split on two threads, --outputs
    json,html and --outputs structure,pymol, into a folder of their own;
  - runs of several structures: every file of both folders at once, and a
    tar shard of a few of them;
  - a few verbose runs and a run without the output folders;
  - synthetic C-alpha traces made by make-trace.py (helix, strand, random
    walk, mixed, and one trace long enough to be split into two chains).

With --generated N the cases are instead N traces made by make-trace.py
with fixed seeds: every kind it makes in turn (helix, strand, random walk,
line, plane, mixed), 2 to 3,000 atoms, mostly at --maxdegree 3 and every
fifth at 1 or 2.

Standard output, the exit status and every file a run leaves behind must be
identical byte for byte. Only these are masked, as they change from run to
run: the figure of "CPU time used:" in the report, the colour values of
"set_color" in the viewer script, and the "cpu_seconds" figures of the JSON
result (also in the HTML report, which carries it) and of the tables.

The reference's outputs are kept in the cache folder (keyed by the digest of
the reference binary), so that comparing several candidates against one
reference runs the slow reference once. Exit status: 0 when every case
matches, 1 otherwise.
"""

import argparse
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

from benchtools import executables, make_trace

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)
DATA = os.path.normpath(os.path.join(PROJECT, "..", "shared", "data"))
MMCIF = os.path.normpath(os.path.join(PROJECT, "..", "shared", "mmcif"))
GOLDEN = os.path.join(PROJECT, "tests", "golden")

CPU_TIME = re.compile(rb"CPU time used: [0-9.e+-]+ secs\.")
COLOUR = re.compile(rb"set_color (c[0-9]+) = \[[^\]]*\]")
CPU_SECONDS = re.compile(rb'"cpu_seconds": ?[0-9.e+-]+')

# Synthetic traces: (kind, atoms, seed, degree).
SYNTHETIC = [
    ("helix", 1200, 1, 3),
    ("strand", 1200, 1, 3),
    ("random", 1200, 1, 3),
    ("mixed", 1200, 1, 3),
    ("mixed", 400, 2, 1),
    ("mixed", 400, 2, 2),
    ("mixed", 10500, 3, 3),  # two chains: residue numbers stop at 9999
]


class Case:
    def __init__(self, name, args, dirs=("output", "experiments"), inputs=None):
        self.name = name
        self.args = args
        self.dirs = list(dirs)
        self.inputs = inputs  # folder whose contents are copied into the working directory


def data_cases():
    cases = []
    if not os.path.isdir(DATA):
        print("note: %s not found, real structures skipped" % DATA)
        return cases
    files = sorted(f for f in os.listdir(DATA) if not f.endswith(".md"))
    for f in files:
        for degree in (1, 2, 3):
            path = os.path.join(DATA, f)
            cases.append(Case("data/%s/d%d" % (f, degree),
                              ["--pdbfile", path, "--maxdegree", str(degree)]))
    for f, degree in (("1crn.pdb", 3), ("1l2y.pdb", 2), ("pdb1gdr.ent", 1), ("1iqj.pdb", 3)):
        path = os.path.join(DATA, f)
        if os.path.exists(path):
            cases.append(Case("verbose/%s/d%d" % (f, degree),
                              ["--pdbfile", path, "--maxdegree", str(degree), "--verbose"]))
    path = os.path.join(DATA, "1crn.pdb")
    if os.path.exists(path):
        cases.append(Case("no-output-folders/1crn.pdb",
                          ["--pdbfile", path, "--maxdegree", "3"], dirs=()))
    return cases


def mmcif_cases():
    cases = []
    if not os.path.isdir(MMCIF):
        print("note: %s not found, mmCIF structures skipped" % MMCIF)
        return cases
    for f in sorted(f for f in os.listdir(MMCIF) if not f.endswith(".md")):
        for degree in (1, 2, 3):
            cases.append(Case("mmcif/%s/d%d" % (f, degree),
                              ["--pdbfile", os.path.join(MMCIF, f), "--maxdegree", str(degree)]))
    return cases


def extended_cases():
    cases = []
    for folder, f in ((DATA, "1crn.pdb"), (DATA, "1iqj.pdb"), (MMCIF, "5i55.cif")):
        path = os.path.join(folder, f)
        if not os.path.exists(path):
            continue
        cases.append(Case("extended/%s/split" % f,
                          ["--pdbfile", path, "--maxdegree", "3", "--split", "--threads", "2",
                           "--outdir", "out"], dirs=()))
        cases.append(Case("extended/%s/json-html" % f,
                          ["--pdbfile", path, "--maxdegree", "2", "--outputs", "json,html",
                           "--outdir", "out"], dirs=()))
        cases.append(Case("extended/%s/structure-pymol" % f,
                          ["--pdbfile", path, "--maxdegree", "3", "--outputs", "structure,pymol",
                           "--outdir", "out"], dirs=()))
    return cases


def batch_cases(cache):
    """Runs of several structures: every file of both data folders in one
    run, and a tar shard of a few of them with a member that is no
    structure."""
    cases = []
    files = [os.path.join(folder, f) for folder in (DATA, MMCIF) if os.path.isdir(folder)
             for f in sorted(os.listdir(folder)) if not f.endswith(".md")]
    if not files:
        return cases
    cases.append(Case("batch/several", ["--maxdegree", "3", "--threads", "2", "--outdir", "out",
                                        "--outputs", "json,report"] + files, dirs=()))
    shard = os.path.join(cache, "batch", "shard.tar")
    os.makedirs(os.path.dirname(shard), exist_ok=True)
    with tarfile.open(shard, "w") as archive:
        for path in files[:4]:
            archive.add(path, arcname="members/" + os.path.basename(path))
        notes = tarfile.TarInfo("members/README.txt")
        text = b"not a structure\n"
        notes.size = len(text)
        archive.addfile(notes, io.BytesIO(text))
    cases.append(Case("batch/tar-shard", ["--maxdegree", "2", "--outdir", "out", shard], dirs=()))
    return cases


def golden_cases():
    cases = []
    if not os.path.isdir(GOLDEN):
        return cases
    for name in sorted(os.listdir(GOLDEN)):
        folder = os.path.join(GOLDEN, name)
        args_file = os.path.join(folder, "args")
        if not os.path.exists(args_file):
            continue
        with open(args_file) as f:
            args = [line.rstrip("\n") for line in f if line.rstrip("\n")]
        dirs = []
        dirs_file = os.path.join(folder, "dirs")
        if os.path.exists(dirs_file):
            with open(dirs_file) as f:
                dirs = [line.strip() for line in f if line.strip()]
        inputs = os.path.join(folder, "input")
        cases.append(Case("golden/" + name, args, dirs,
                          inputs if os.path.isdir(inputs) else None))
    return cases


def synthetic_cases(cache):
    cases = []
    folder = os.path.join(cache, "synthetic")
    os.makedirs(folder, exist_ok=True)
    for kind, atoms, seed, degree in SYNTHETIC:
        path = make_trace(folder, kind, atoms, seed)
        cases.append(Case("synthetic/%s-%d-s%d/d%d" % (kind, atoms, seed, degree),
                          ["--pdbfile", path, "--maxdegree", str(degree)]))
    return cases


GENERATED_KINDS = ["helix", "strand", "random", "line", "plane", "mixed"]


def generated_cases(cache, count):
    """count traces, the same ones on every run: kind in turn, a length
    spread evenly on a log scale over 2 .. 3,000 atoms (the shortest and the
    longest among them), a seed per case."""
    cases = []
    folder = os.path.join(cache, "generated")
    os.makedirs(folder, exist_ok=True)
    for k in range(count):
        kind = GENERATED_KINDS[k % len(GENERATED_KINDS)]
        # Golden-ratio steps spread the lengths of each kind over the range.
        u = (k * 0.6180339887498949) % 1.0 if k > 1 else float(k)
        atoms = max(2, min(3000, int(round(2 * 1500 ** u))))
        degree = (1, 2)[(k // 5) % 2] if k % 5 == 4 else 3
        path = make_trace(folder, kind, atoms, k)
        cases.append(Case("generated/%s-%d-s%d/d%d" % (kind, atoms, k, degree),
                          ["--pdbfile", path, "--maxdegree", str(degree)]))
    return cases


def masked(relative, content):
    if relative.endswith(".log"):
        return CPU_TIME.sub(b"CPU time used: * secs.", content)
    if relative.endswith(".pml"):
        return COLOUR.sub(rb"set_color \1 = [*]", content)
    if relative.endswith(".json") or relative.endswith(".html"):
        return CPU_SECONDS.sub(b'"cpu_seconds": *', content)
    if relative.endswith(".tsv"):
        return masked_columns(content, b"cpu_seconds")
    return content


def masked_columns(table, column):
    """The table with every cell of the named column as "*"."""
    lines = table.split(b"\n")
    header = lines[0].split(b"\t")
    if column not in header:
        return table
    at = header.index(column)
    for k in range(1, len(lines)):
        cells = lines[k].split(b"\t")
        if len(cells) > at:
            cells[at] = b"*"
            lines[k] = b"\t".join(cells)
    return b"\n".join(lines)


def run_case(binary, case, destination):
    """Runs the case in a fresh folder and moves what it left into destination."""
    work = tempfile.mkdtemp(prefix="tracefit-compare-")
    try:
        if case.inputs:
            for entry in os.listdir(case.inputs):
                source = os.path.join(case.inputs, entry)
                if os.path.isdir(source):
                    shutil.copytree(source, os.path.join(work, entry))
                else:
                    shutil.copy(source, work)
        for d in case.dirs:
            os.makedirs(os.path.join(work, d), exist_ok=True)
        result = subprocess.run([binary] + case.args, cwd=work, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        if os.path.exists(destination):
            shutil.rmtree(destination)
        os.makedirs(destination)
        shutil.move(work, os.path.join(destination, "files"))
        work = None
        with open(os.path.join(destination, "stdout"), "wb") as f:
            f.write(result.stdout)
        with open(os.path.join(destination, "stderr"), "wb") as f:
            f.write(result.stderr)
        with open(os.path.join(destination, "exit"), "w") as f:
            f.write("%d\n" % result.returncode)
    finally:
        if work:
            shutil.rmtree(work, ignore_errors=True)


def outputs(folder):
    """Every output of a run: standard output and error, exit status, files."""
    found = {}
    for name in ("stdout", "stderr", "exit"):
        with open(os.path.join(folder, name), "rb") as f:
            found["<%s>" % name] = f.read()
    root = os.path.join(folder, "files")
    for base, _, files in os.walk(root):
        for name in files:
            path = os.path.join(base, name)
            relative = os.path.relpath(path, root)
            with open(path, "rb") as f:
                found[relative] = masked(relative, f.read())
    return found


def first_difference(a, b):
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i in range(max(len(la), len(lb))):
        x = la[i] if i < len(la) else b"<end of file>"
        y = lb[i] if i < len(lb) else b"<end of file>"
        if x != y:
            return "line %d:\n      candidate: %r\n      reference: %r" % (i + 1, x, y)
    return "(no line differs)"


def compare(candidate, reference):
    problems = []
    for key in sorted(set(candidate) | set(reference)):
        if key not in candidate:
            problems.append("%s: missing in the candidate's outputs" % key)
        elif key not in reference:
            problems.append("%s: written by the candidate only" % key)
        elif candidate[key] != reference[key]:
            problems.append("%s differs at %s" % (key, first_difference(candidate[key],
                                                                        reference[key])))
    return problems


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("candidate")
    parser.add_argument("reference")
    parser.add_argument("--cache", default=os.path.join(tempfile.gettempdir(),
                                                        "tracefit-compare-cache"))
    parser.add_argument("--only", default="", help="run only the cases whose name holds this")
    parser.add_argument("--list", action="store_true", help="list the cases and stop")
    parser.add_argument("--generated", type=int, default=0, metavar="N",
                        help="compare on N generated traces instead of the usual cases")
    args = parser.parse_args()

    candidate, reference = executables(args.candidate, args.reference)

    if args.generated > 0:
        cases = generated_cases(args.cache, args.generated)
    else:
        cases = (golden_cases() + data_cases() + mmcif_cases() + extended_cases() +
                 batch_cases(args.cache) + synthetic_cases(args.cache))
    cases = [c for c in cases if args.only in c.name]
    if args.list:
        for c in cases:
            print(c.name, " ".join(c.args))
        return 0

    reference_cache = os.path.join(args.cache, "reference-" + digest(reference))
    candidate_folder = tempfile.mkdtemp(prefix="tracefit-candidate-")
    failures = 0
    try:
        for case in cases:
            expected = os.path.join(reference_cache, case.name)
            if not os.path.exists(os.path.join(expected, "exit")):
                run_case(reference, case, expected)
            actual = os.path.join(candidate_folder, case.name)
            run_case(candidate, case, actual)
            problems = compare(outputs(actual), outputs(expected))
            if problems:
                failures += 1
                print("DIFFERS  %s" % case.name)
                for p in problems[:5]:
                    print("    " + p)
            else:
                print("same     %s" % case.name)
            shutil.rmtree(actual, ignore_errors=True)
    finally:
        shutil.rmtree(candidate_folder, ignore_errors=True)
    print("%d passed, %d failed" % (len(cases) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
