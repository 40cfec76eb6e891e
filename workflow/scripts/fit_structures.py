#!/usr/bin/python3
"""Runs tracefit once on a group of structures and writes one row per
structure and one per segment.

  fit_structures.py --tracefit PROGRAM --maxdegree N --outputs LIST
      [--split | --no-split] [--threads N] [--min-plddt X] [--max-segment-length N]
      --summary FILE --segments FILE
      [--log FILE] [--results FOLDER] --group GROUP

GROUP is the group's file (structure_set.save_set): its structures, each
with its folder under FOLDER/structures/. One tool process fits the whole
group: it is handed the structures as a list on its standard input (a tar
archive stands for each structure file among its members) and writes its
outputs and its tables summary.tsv and segments.tsv into a scratch folder
beside the group's tables. The rows come from those tables, in the tool's
input order. Each structure's outputs (those LIST names) are then moved into
its FOLDER (a member of an archive into FOLDER/MEMBER/). The tool's console
goes to the log. A structure the tool refuses, cannot read or cannot find
is a row of the tables with its status and the tool's reason; a path
holding a line feed, which no line of a list can carry, is a "refused" row
without reaching the tool. Should the tool itself end without its table (a
crash, another exit status), every structure of the group is a "failed"
row saying so, and the job leaves a note beside GROUP (structure_set.died_note)
for the tables job, which hands the group back to Snakemake to fit again on
the next run. Either way this script exits 0: a bad file is a row of the
tables, not a stopped workflow.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from structure_set import died_note, load_group  # noqa: E402
from tables import SEGMENT_COLUMNS, SUMMARY_COLUMNS, read_table, write_table, write_text  # noqa: E402

UNLISTABLE = ("its path holds a line feed, which no line of a list of inputs can carry: "
              "rename the file to fit it")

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
    parser.add_argument("--max-segment-length", type=int, default=30)
    parser.add_argument("--summary", required=True)
    parser.add_argument("--segments", required=True)
    parser.add_argument("--log")
    parser.add_argument("--results", default=".",
                        help="the folder the table's folder column is relative to")
    parser.add_argument("--group", required=True, help="the group's file of structures")
    args = parser.parse_args()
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
               "--max-segment-length", str(args.max_segment_length), "--inputs", "-"]
    if args.split:
        command.append("--split")
    if args.min_plddt is not None:
        command += ["--min-plddt", repr(args.min_plddt)]
    listing = b"".join(os.fsencode(path) + b"\n" for path in structures)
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


def belongs(row, path):
    """Whether a row of the tool's table is that of the structure given as
    PATH, or of a member of the archive PATH."""
    return row["path"] == path or row["path"].startswith(path + ":")


def in_group_order(structures, tool_rows, unlisted):
    """The tool's rows, with a row for each structure it was not handed in
    that structure's place."""
    rows, next_row = [], 0
    for structure in structures:
        if structure.path in unlisted:
            rows.append(unlisted[structure.path])
            continue
        while next_row < len(tool_rows) and belongs(tool_rows[next_row], structure.path):
            rows.append(tool_rows[next_row])
            next_row += 1
    return rows + tool_rows[next_row:]


def fit_listed(args, listed, folders, work, log):
    """The tool's rows for the structures handed to it, its segment table,
    and how it failed when it ended without its tables (None otherwise)."""
    if not listed:
        return [], None, None
    exit_code, seconds = run_tool(args, [structure.path for structure in listed], work, log)
    log.write(f"tracefit process: exit status {exit_code}, {seconds:.2f} s of CPU\n")
    table = os.path.join(work, "summary.tsv")
    segment_table = os.path.join(work, "segments.tsv")
    if exit_code not in (0, 1) or not os.path.isfile(table) or not os.path.isfile(segment_table):
        message = failure_message(exit_code)
        rows = [{"path": structure.path, "status": "failed", "message": message,
                 "folder": os.path.relpath(folders[structure.path], args.results)}
                for structure in listed]
        return rows, None, message
    rows = []
    for row in read_table(table):
        folder = destination(row, folders)
        if row["status"] == "ok" and folder is not None:
            move_outputs(work, row["output"], folder)
        row["folder"] = os.path.relpath(folder, args.results) if folder else ""
        rows.append(row)
    # The tool writes the segment rows with this table's columns (tens of
    # thousands for a shard): the file is taken whole, not parsed.
    return rows, segment_table, None


def main():
    args = arguments()
    structures = load_group(args.group)
    note = died_note(args.group)
    if os.path.exists(note):
        os.remove(note)
    folders = {structure.path: os.path.join(args.results, "structures", structure.folder)
               for structure in structures}
    work = args.summary + ".run"
    fresh_folder(work)
    for folder in folders.values():
        clear_folder(folder)
    unlisted = {structure.path: {"path": structure.path, "status": "refused", "message": UNLISTABLE,
                                 "folder": os.path.relpath(folders[structure.path], args.results)}
                for structure in structures if "\n" in structure.path}
    listed = [structure for structure in structures if structure.path not in unlisted]
    log = open(args.log, "w", encoding="utf-8") if args.log else sys.stderr
    with log:
        rows, segments, died = fit_listed(args, listed, folders, work, log)
        if segments is not None:
            os.replace(segments, args.segments)
        else:
            write_table(args.segments, SEGMENT_COLUMNS, [])
    shutil.rmtree(work, ignore_errors=True)
    summary = in_group_order(structures, rows, unlisted)
    write_table(args.summary, SUMMARY_COLUMNS,
                [[row.get(column, "") for column in SUMMARY_COLUMNS] for row in summary])
    if died:
        write_text(note, died + "\n")


if __name__ == "__main__":
    main()
