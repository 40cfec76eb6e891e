#!/usr/bin/python3
"""Runs tracefit once on a group of structures and writes one row per
structure and one per segment.

  fit_structures.py --tracefit PROGRAM --maxdegree N --outputs LIST
      [--split | --no-split] [--threads N] [--min-plddt X] --summary FILE --segments FILE
      [--log FILE] [--results FOLDER] -- STRUCTURE FOLDER [STRUCTURE FOLDER ...]

One tool process fits the whole group: it is handed the structures as a
list (a tar archive stands for each structure file among its members) and
writes its outputs and its tables summary.tsv and segments.tsv into a
scratch folder beside the group's tables. The rows come from those tables,
in the tool's input order. Each structure's outputs (those LIST names) are
then moved into its FOLDER (a member of an archive into FOLDER/MEMBER/). The tool's console goes to the log. A structure the
tool refuses, cannot read or cannot find is a row of the tables with its
status and the tool's reason; should the tool itself end without its table
(a crash, another exit status), every structure of the group is a "failed"
row saying so. Either way this script exits 0: a bad file is a row of the
tables, not a stopped workflow.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables import SEGMENT_COLUMNS, SUMMARY_COLUMNS, read_table, write_table  # noqa: E402

# The endings of the files a run writes for a structure of output name NAME.
OUTPUT_ENDINGS = (".json", ".html", ".pml", ".modified.pdb", ".modified.cif",
                  "-linear-fit.log", "-nonlinear-fit.log")


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tracefit", required=True)
    parser.add_argument("--maxdegree", type=int, required=True)
    parser.add_argument("--outputs", default="json")
    parser.add_argument("--split", action="store_true")
    parser.add_argument("--no-split", dest="split", action="store_false")
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--min-plddt", type=float)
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


def fresh_folder(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def run_tool(args, structures, work, log):
    """The tool's exit status (negative for a signal, None when it could not
    start) and its CPU seconds."""
    command = [args.tracefit, "--maxdegree", str(args.maxdegree), "--outdir", work,
               "--outputs", ",".join(args.outputs), "--threads", str(args.threads),
               "--inputs", "-"]
    if args.split:
        command.append("--split")
    if args.min_plddt is not None:
        command += ["--min-plddt", repr(args.min_plddt)]
    listing = "".join(path + "\n" for path in structures).encode()
    log.flush()
    try:
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=log,
                                   stderr=subprocess.STDOUT)
    except OSError as error:
        log.write(f"cannot start {args.tracefit}: {error.strerror}\n")
        return None, 0.0
    process.stdin.write(listing)
    process.stdin.close()
    _, status, usage = os.wait4(process.pid, 0)
    return os.waitstatus_to_exitcode(status), usage.ru_utime + usage.ru_stime


def failure_message(exit_code):
    if exit_code is None:
        return "the program could not be started"
    if exit_code < 0:
        try:
            name = signal.Signals(-exit_code).name
        except ValueError:
            name = str(-exit_code)
        return f"the group's tracefit process was killed by signal {name}"
    return f"the group's tracefit process ended with exit status {exit_code} without its table"


def destination(row, folders):
    """The folder a row's outputs move to: the structure's own folder, or,
    for an archive member, a folder of its own inside the archive's."""
    if row["path"] in folders:
        return folders[row["path"]]
    for archive, folder in folders.items():
        if row["path"].startswith(archive + ":"):
            inside = row["output"].split("/", 1)[1] if "/" in row["output"] else row["output"]
            return os.path.join(folder, inside)
    return None


def move_outputs(work, output, folder):
    """Moves the files of output name OUTPUT from the scratch folder into the
    structure's folder, keeping their names."""
    source = os.path.join(work, os.path.dirname(output))
    name = os.path.basename(output)
    os.makedirs(folder, exist_ok=True)
    for ending in OUTPUT_ENDINGS:
        path = os.path.join(source, name + ending)
        if os.path.isfile(path):
            os.replace(path, os.path.join(folder, name + ending))


def clear_folder(folder):
    """Removes the files an earlier run left, so that the folder holds this
    run's files only."""
    if not os.path.isdir(folder):
        return
    for entry in os.scandir(folder):
        if entry.is_file(follow_symlinks=False) or entry.is_symlink():
            os.remove(entry.path)


def main():
    args = arguments()
    pairs = list(zip(args.pairs[0::2], args.pairs[1::2]))
    folders = dict(pairs)
    work = args.summary + ".run"
    fresh_folder(work)
    for _, folder in pairs:
        clear_folder(folder)
    log = open(args.log, "w", encoding="utf-8") if args.log else sys.stderr
    with log:
        exit_code, seconds = run_tool(args, [path for path, _ in pairs], work, log)
        log.write(f"tracefit process: exit status {exit_code}, {seconds:.2f} s of CPU\n")
        table = os.path.join(work, "summary.tsv")
        segment_table = os.path.join(work, "segments.tsv")
        summary = []
        tool_segments = None
        if exit_code in (0, 1) and os.path.isfile(table) and os.path.isfile(segment_table):
            # The tool writes the segment rows with this table's columns (tens
            # of thousands for a shard): the file is taken whole, not parsed.
            tool_segments = segment_table
            for row in read_table(table):
                folder = destination(row, folders)
                if row["status"] == "ok" and folder is not None:
                    move_outputs(work, row["output"], folder)
                row["folder"] = os.path.relpath(folder, args.results) if folder else ""
                summary.append(row)
        else:
            message = failure_message(exit_code)
            summary = [{"path": path, "status": "failed", "message": message,
                        "folder": os.path.relpath(folder, args.results)} for path, folder in pairs]
        if tool_segments is not None:
            os.replace(tool_segments, args.segments)
        else:
            write_table(args.segments, SEGMENT_COLUMNS, [])
    shutil.rmtree(work, ignore_errors=True)
    write_table(args.summary, SUMMARY_COLUMNS,
                [[row.get(column, "") for column in SUMMARY_COLUMNS] for row in summary])


if __name__ == "__main__":
    main()
