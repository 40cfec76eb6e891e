#!/usr/bin/python3
"""Runs tracefit on structures one after another and writes one row per
structure and one per segment.

  fit_structures.py --tracefit PROGRAM --maxdegree N --outputs LIST
      [--split | --no-split] [--threads N] --summary FILE --segments FILE
      [--log FILE] [--results FOLDER] -- STRUCTURE FOLDER [STRUCTURE FOLDER ...]

Each structure is fitted into its own FOLDER, where the tool's console is
kept as console.txt. The tool's JSON result is always asked for, as the rows
come from it, and removed afterwards unless LIST names json. A structure the
tool refuses (exit status 1 and a last line "Error: ...") gives the status
"refused" and the tool's message; any other end without a JSON result
(a crash, another exit status, no file) gives "failed"; a structure file
that is not there gives "missing". Either way this
script goes on and exits 0: a bad file is a row of the tables, not a
stopped workflow.
"""

import argparse
import glob
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables import SEGMENT_COLUMNS, SUMMARY_COLUMNS, write_table  # noqa: E402

CONSOLE = "console.txt"


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tracefit", required=True)
    parser.add_argument("--maxdegree", type=int, required=True)
    parser.add_argument("--outputs", default="json")
    parser.add_argument("--split", action="store_true")
    parser.add_argument("--no-split", dest="split", action="store_false")
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--summary", required=True)
    parser.add_argument("--segments", required=True)
    parser.add_argument("--log")
    parser.add_argument("--results", default=".",
                        help="the folder the table's folder column is relative to")
    parser.add_argument("pairs", nargs="*", metavar="STRUCTURE FOLDER")
    args = parser.parse_args()
    if len(args.pairs) % 2:
        parser.error("structures and folders come in pairs")
    args.outputs = [word for word in args.outputs.split(",") if word]
    return args


def clear_folder(folder):
    """Removes the files an earlier run left, so that the folder holds this
    run's files only."""
    os.makedirs(folder, exist_ok=True)
    for entry in os.scandir(folder):
        if entry.is_file(follow_symlinks=False) or entry.is_symlink():
            os.remove(entry.path)


def run_tool(args, structure, folder):
    """The exit status, the console and the CPU seconds of one run."""
    outputs = list(dict.fromkeys(args.outputs + ["json"]))
    command = [args.tracefit, "--pdbfile", structure, "--maxdegree", str(args.maxdegree),
               "--outdir", folder, "--outputs", ",".join(outputs), "--threads", str(args.threads)]
    if args.split:
        command.append("--split")
    console_path = os.path.join(folder, CONSOLE)
    with open(console_path, "wb") as console:
        try:
            # Keeping the descriptors lets Python start the tool by vfork,
            # a few milliseconds less a structure; none of them matter to it.
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=console,
                                       stderr=subprocess.STDOUT, close_fds=False)
        except OSError as error:
            console.write(f"cannot start {args.tracefit}: {error.strerror}\n".encode())
            return None, 0.0
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage.ru_utime + usage.ru_stime


def last_line(folder):
    with open(os.path.join(folder, CONSOLE), "rb") as console:
        lines = [line.strip() for line in console.read().decode("utf-8", "replace").splitlines()]
    lines = [line for line in lines if line]
    return lines[-1] if lines else ""


def failure_message(exit_code, folder):
    if exit_code is None:
        said = "the program could not be started"
    elif exit_code < 0:
        try:
            name = signal.Signals(-exit_code).name
        except ValueError:
            name = str(-exit_code)
        said = f"killed by signal {name}"
    else:
        said = f"exit status {exit_code}"
    line = last_line(folder)
    return f"{said}; last line: {line[:300]}" if line else said


def json_result(folder):
    found = glob.glob(os.path.join(glob.escape(folder), "*.json"))
    return found[0] if len(found) == 1 else None


def fitted_rows(structure, folder, result):
    segments_by_degree = {1: 0, 2: 0, 3: 0}
    segment_rows = []
    for piece in result["pieces"]:
        for segment in piece["segments"]:
            segments_by_degree[segment["degree"]] += 1
            start, end = segment["start"], segment["end"]
            segment_rows.append([structure, piece["number"], segment["number"],
                                 start["chain"], start["number"], start["icode"],
                                 end["chain"], end["number"], end["icode"],
                                 segment["residues"], segment["degree"], segment["bits"]])
    summary = {
        "format": result["input"]["format"],
        "model": result["input"]["model"],
        "chains": ",".join(result["input"]["chains"]),
        "residues": result["residues"],
        "pieces": len(result["pieces"]),
        "segments": result["segments"],
        "degree1": segments_by_degree[1],
        "degree2": segments_by_degree[2],
        "degree3": segments_by_degree[3],
        "null_bits_per_residue": result["null_bits_per_residue"],
        "bits_per_residue": result["bits_per_residue"],
        "cpu_seconds": result["cpu_seconds"],
    }
    return summary, segment_rows


def missing_row(args, structure, folder):
    return {"path": structure, "status": "missing", "message": "no such structure file",
            "folder": os.path.relpath(folder, args.results)}


def fit(args, structure, folder, log):
    """The summary row and the segment rows of one structure."""
    clear_folder(folder)
    started = time.monotonic()
    if not os.path.isfile(structure):
        log.write(f"missing\t0.00 s\t{structure}\n")
        return missing_row(args, structure, folder), []
    exit_code, process_seconds = run_tool(args, structure, folder)
    row = {"path": structure, "status": "failed", "message": "",
           "process_cpu_seconds": round(process_seconds, 6),
           "folder": os.path.relpath(folder, args.results)}
    segment_rows = []
    result_path = json_result(folder) if exit_code == 0 else None
    if result_path:
        try:
            with open(result_path, encoding="utf-8") as text:
                summary, segment_rows = fitted_rows(structure, folder, json.load(text))
            row.update(summary)
            row["status"] = "ok"
        except (OSError, ValueError, KeyError, TypeError) as error:
            row["message"] = f"unreadable JSON result: {error}"
        if "json" not in args.outputs:
            os.remove(result_path)
    elif exit_code == 1 and last_line(folder).startswith("Error: "):
        row["status"] = "refused"
        row["message"] = last_line(folder)[len("Error: "):]
    elif exit_code == 0:
        row["message"] = "exit status 0 without a JSON result"
    else:
        row["message"] = failure_message(exit_code, folder)
    log.write(f"{row['status']}\t{time.monotonic() - started:.2f} s\t{structure}\n")
    log.flush()
    return row, segment_rows


def main():
    args = arguments()
    pairs = list(zip(args.pairs[0::2], args.pairs[1::2]))
    summary_rows, segment_rows = [], []
    log = open(args.log, "w", encoding="utf-8") if args.log else sys.stderr
    with log:
        for structure, folder in pairs:
            row, segments = fit(args, structure, folder, log)
            summary_rows.append(row)
            segment_rows += segments
    write_table(args.summary, SUMMARY_COLUMNS, [[row.get(c, "") for c in SUMMARY_COLUMNS] for row in summary_rows])
    write_table(args.segments, SEGMENT_COLUMNS, segment_rows)


if __name__ == "__main__":
    main()
