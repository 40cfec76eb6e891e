#!/usr/bin/python3
"""Times the Python module on the frames of a trajectory.

  python-fit.py [--md FOLDER] [--repeats R] [--tracefit PROGRAM]

Reads the C-alpha trace of every frame of FOLDER/adk.psf and
FOLDER/adk_dims.dcd (../shared/md by default: adenylate kinase, 214 atoms,
98 frames) and prints the medians over R repeats of

  - the frames fitted one after another with tracefit.fit, and all at once
    with tracefit.fit_many(threads=2) and with two Python threads calling
    fit: wall times and the speed-up over one after another;
  - one frame fitted with tracefit.fit (the CPU time of the process, as a
    long fit runs on a thread of its own while the calling thread watches
    for Ctrl-C, and the wall time, conversions and the JSON result
    included) against the command line's fit of the same trace, written as a
    C-alpha PDB file (its fitting time is the cpu_seconds of its JSON
    result, reading and start-up left out), and the cpu_seconds of the
    module's result, which counts the same part of the work.

Each repeat takes the variants in turn, so that a change of the machine's
load falls on all of them alike.

Run with PYTHONPATH=build/python. Exits 77 when the folder, MDAnalysis or the
module is missing.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

SKIPPED = 77
PROJECT = pathlib.Path(__file__).resolve().parents[1]


def timed(call):
    """Wall and CPU time of the process for the call."""
    wall, cpu = time.perf_counter(), time.process_time()
    call()
    return time.perf_counter() - wall, time.process_time() - cpu


def medians_in_turn(calls, repeats):
    """The median wall and CPU times of each call, the calls taken in
    turn in every repeat, so that a change of the machine's load falls on
    all of them alike."""
    times = {name: [] for name in calls}
    for _ in range(repeats):
        for name, call in calls.items():
            times[name].append(call())
    return {name: tuple(statistics.median(column) for column in zip(*values))
            for name, values in times.items()}


def read_frames(folder):
    # MDAnalysis's announcements of its future versions are dropped.
    with warnings.catch_warnings(record=True):
        import MDAnalysis
        universe = MDAnalysis.Universe(str(folder / "adk.psf"), str(folder / "adk_dims.dcd"))
        atoms = universe.select_atoms("protein and name CA")
        return [atoms.positions.astype(float) for _ in universe.trajectory], atoms


def write_trace(path, coordinates, atoms):
    with open(path, "w", encoding="ascii") as file:
        for k, ((x, y, z), atom) in enumerate(zip(coordinates, atoms)):
            file.write(f"ATOM  {k + 1:5d}  CA  {atom.resname:>3s} A{atom.resid:4d}    "
                       f"{x:8.3f}{y:8.3f}{z:8.3f}  1.00  0.00           C\n")
        file.write("END\n")


def command_line_fit_seconds(program, path, folder):
    subprocess.run([program, "--pdbfile", path, "--maxdegree", "3", "--outputs", "json",
                    "--outdir", folder], check=True, capture_output=True)
    with open(os.path.join(folder, "frame.json"), encoding="utf-8") as file:
        return json.load(file)["cpu_seconds"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--md", default=str(PROJECT.parent / "shared" / "md"))
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--tracefit", default=str(PROJECT / "build" / "tracefit"))
    arguments = parser.parse_args()
    folder = pathlib.Path(arguments.md)
    try:
        import tracefit
        frames, atoms = read_frames(folder)
    except (ImportError, OSError) as missing:
        print(f"skipped: {missing}")
        return SKIPPED

    repeats = arguments.repeats
    print(f"{len(frames)} frames of {len(frames[0])} C-alpha atoms, medians of {repeats} runs")
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        walls = medians_in_turn({
            "serial": lambda: timed(lambda: [tracefit.fit(frame) for frame in frames]),
            "many": lambda: timed(lambda: tracefit.fit_many(frames, threads=2)),
            "threads": lambda: timed(lambda: list(pool.map(tracefit.fit, frames))),
        }, repeats)
    serial, many, threaded = (walls[name][0] for name in ("serial", "many", "threads"))
    print(f"one after another:      {serial:.3f} s")
    print(f"fit_many(threads=2):    {many:.3f} s  speed-up {serial / many:.2f}")
    print(f"two Python threads:     {threaded:.3f} s  speed-up {serial / threaded:.2f}")

    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "frame.pdb")
        write_trace(path, frames[0], atoms)
        trace = tracefit.fit_file(path).coordinates
        single = medians_in_turn({
            "module": lambda: timed(lambda: tracefit.fit(trace)),
            "module fit": lambda: (tracefit.fit(trace).cpu_seconds,),
            "program": lambda: (command_line_fit_seconds(arguments.tracefit, path, scratch),),
        }, 20 * repeats)
    (module_wall, module_cpu), (program,) = single["module"], single["program"]
    (module_fit,) = single["module fit"]
    print(f"one frame, command line fit (its cpu_seconds): {program * 1000:.2f} ms")
    print(f"one frame, tracefit.fit, its cpu_seconds:      {module_fit * 1000:.2f} ms"
          f"  ratio {module_fit / program:.3f}")
    print(f"one frame, tracefit.fit, CPU of the process:   {module_cpu * 1000:.2f} ms"
          f"  ratio {module_cpu / program:.3f}")
    print(f"one frame, tracefit.fit, wall:                 {module_wall * 1000:.2f} ms"
          f"  ratio {module_wall / program:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
