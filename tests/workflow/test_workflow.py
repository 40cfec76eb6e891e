#!/usr/bin/python3
"""The workflow for many structures, run on the real structure files, or on
its own test set (the files .test/config/structures.txt lists) where FOLDER
is absent.

  test_workflow.py --tracefit PROGRAM --source PROJECT --data FOLDER [--subset] [--keep]

Checks that the test set runs as .test/config/config.yaml configures it,
with the outputs it asks for and tables whose rows are those of single runs
of the tool on the same files. Then stages the fittable and the refused
files of FOLDER (one under a name with a space, quotes and shell
characters, one under a name with a line feed, two files of the same name in
different folders) in a scratch folder and checks that

  - a local run writes summary.tsv and segments.tsv whose rows are those of
    single runs of the tool on the same files, and summary.html beside them;
  - a run through the stand-in cluster profile, whose jobs share nothing
    but files, gives the same tables, and keeps the outputs asked for;
  - a run from a list file with --split and another degree matches single
    runs with those options, the list read as the tool reads one (blanks
    around a path, comments, carriage returns, paths from the working
    folder);
  - a group whose tracefit process is killed gets "failed" rows, and a
    plain rerun fits that group again, and only that one;
  - a crash, an exit without a message and a refusal of the tool become
    "failed" and "refused" rows instead of a stopped run;
  - settings out of range stop the workflow before any job, naming the key.

--subset stages only the smaller files (for slow builds such as the
sanitizers'). Exits 77 (skipped) when snakemake is missing.
"""

import argparse
import html
import io
import json
import os
import shutil
import subprocess
import sys
import re
import tarfile
import tempfile
import time
from typing import NamedTuple, Tuple

import yaml

SKIPPED = 77
STRUCTURE_SUFFIXES = (".pdb", ".ent", ".cif", ".pdb.gz", ".ent.gz", ".cif.gz")
# Large enough to be slow under the sanitizers.
LARGE_FILES = {"3J6R.pdb", "1igy.pdb", "2cas.pdb.gz", "1iqj.pdb"}
ODD_NAME = "odd names/it's \"1orc\" $(false); `x` & *.pdb"
# No line of a list can carry it: the workflow refuses it.
LINE_FEED_NAME = "line\nfeed.pdb"
LINE_FEED_MESSAGE = "its path holds a line feed"
# Columns that change from run to run.
TIMES = {"cpu_seconds", "process_cpu_seconds"}

failures = []


class StructureSet(NamedTuple):
    """A folder of structure files and the parts some of them play."""
    folder: str
    # Staged under ODD_NAME.
    odd: str
    # Another structure, staged in more/ under the name `twin_name` of a
    # file of the set; the two go into one archive.
    twin: str
    twin_name: str
    # Listed from the list's own folder, and from elsewhere.
    two_chains: str
    outside: str
    # Files fitted in a second or so; the first is the one whose job the
    # SLURM test cancels.
    small: Tuple[str, ...]


def listed_paths(listing):
    """The paths of a list file: one a line, blanks around, blank and "#"
    lines skipped."""
    with open(listing, encoding="utf-8") as lines:
        entries = (line.strip() for line in lines)
        return [entry for entry in entries if entry and not entry.startswith("#")]


def structure_set(data, source, scratch):
    """The real structure files when their folder is there, the workflow's
    test set (linked into one scratch folder) otherwise: either way the
    checks run."""
    if os.path.isdir(data):
        return StructureSet(os.path.abspath(data), odd="1orc.pdb", twin="1l2y.pdb",
                            twin_name="1crn.pdb", two_chains="3al1.pdb", outside="1o1z.pdb",
                            small=("1crn.pdb", "1l2y.pdb", "1LCD.pdb.gz", "1A8O.pdb.gz", "1bna.pdb"))
    listing = os.path.join(source, ".test", "config", "structures.txt")
    print(f"no data folder {data}: the workflow's test set {listing} instead", flush=True)
    bundled = os.path.join(scratch, "bundled")
    os.makedirs(bundled)
    for path in listed_paths(listing):
        os.symlink(os.path.join(source, path), os.path.join(bundled, os.path.basename(path)))
    return StructureSet(bundled, odd="insertion_codes_chain_break.pdb", twin="blank_chain_negative.pdb",
                        twin_name="chains_x_y.pdb", two_chains="chains_x_y.pdb", outside="5eep.pdb.gz",
                        small=("chains_x_y.pdb", "5eep.pdb.gz", "5eep-modelcif.cif",
                               "insertion_codes_chain_break.pdb", "crlf.pdb"))


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def remove_scratch(scratch, keep):
    if keep:
        print("kept " + scratch)
    else:
        shutil.rmtree(scratch, ignore_errors=True)


def verdict(label):
    """The exit status of the checks made, said in a last line."""
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print(f"{label} checks passed")
    return 0


def unescaped(cell):
    return re.sub(r"\\([\\tnr])", lambda m: {"t": "\t", "n": "\n", "r": "\r"}.get(m[1], m[1]), cell)


def read_table(path):
    """The rows of a table, their cells' escapes read back."""
    with open(path, encoding="utf-8", newline="\n") as table:
        lines = table.read().split("\n")
    check(lines[-1] == "", f"{path} ends with a line feed")
    header = lines[0].split("\t")
    return header, [dict(zip(header, map(unescaped, line.split("\t")))) for line in lines[1:-1]]


def text(value):
    """A value as the tables write it."""
    if isinstance(value, float):
        return repr(value)
    return str(value)


def single_run(tracefit, structure, options, scratch, cwd=None):
    """The summary row and segment rows expected for one structure, from a
    run of the tool on it alone (a relative path taken from cwd)."""
    folder = tempfile.mkdtemp(dir=scratch)
    done = subprocess.run([tracefit, "--pdbfile", structure, "--outputs", "json",
                           "--outdir", folder] + options,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, cwd=cwd)
    row = {"path": structure}
    if done.returncode != 0:
        last = done.stdout.rstrip("\n").split("\n")[-1]
        check(done.returncode == 1 and last.startswith("Error: "),
              f"{structure} is fitted or refused with a message alone")
        message = last[len("Error: "):]
        # A file the tool cannot read is failed, one it reads but turns down
        # is refused.
        row.update(status="failed" if message.startswith('cannot read "') else "refused",
                   message=message)
        for column in ("format", "model", "chains", "residues", "pieces", "segments", "degree1",
                       "degree2", "degree3", "null_bits_per_residue", "bits_per_residue", "rmsd",
                       "max_deviation"):
            row[column] = ""
        return row, []
    [name] = os.listdir(folder)
    # Numbers kept as the JSON result writes them, the text the tables take
    # (not always the shortest that reads back, which Python would write).
    with open(os.path.join(folder, name), encoding="utf-8") as result_file:
        result = json.load(result_file, parse_float=str)
    segments = [segment for piece in result["pieces"] for segment in piece["segments"]]
    row.update(
        format=result["input"]["format"], model=str(result["input"]["model"]),
        chains=",".join(result["input"]["chains"]), residues=str(result["residues"]),
        pieces=str(len(result["pieces"])), segments=str(len(segments)),
        null_bits_per_residue=text(result["null_bits_per_residue"]),
        bits_per_residue=text(result["bits_per_residue"]), rmsd=text(result["rmsd"]),
        max_deviation=text(result["max_deviation"]), status="ok", message="")
    for degree in (1, 2, 3):
        row[f"degree{degree}"] = str(sum(1 for s in segments if s["degree"] == degree))
    rows = []
    for piece in result["pieces"]:
        for s in piece["segments"]:
            rows.append({
                "path": structure, "piece": str(piece["number"]), "segment": str(s["number"]),
                "start_chain": s["start"]["chain"], "start_number": s["start"]["number"],
                "start_icode": s["start"]["icode"], "end_chain": s["end"]["chain"],
                "end_number": s["end"]["number"], "end_icode": s["end"]["icode"],
                "residues": str(s["residues"]), "degree": str(s["degree"]), "bits": text(s["bits"]),
                "rmsd": text(s["rmsd"]), "max_deviation": text(s["max_deviation"])})
    return row, rows


def expected_tables(tracefit, structures, options, scratch, cwd=None):
    summary, segments = {}, {}
    for structure in structures:
        summary[structure], segments[structure] = single_run(tracefit, structure, options, scratch,
                                                             cwd)
    return summary, segments


def check_tables(results, expected, label):
    """summary.tsv and segments.tsv of a run against the single runs."""
    summary_expected, segments_expected = expected
    header, summary = read_table(os.path.join(results, "summary.tsv"))
    for column in ("path", "format", "model", "chains", "residues", "pieces", "segments",
                   "degree1", "degree2", "degree3", "null_bits_per_residue", "bits_per_residue",
                   "cpu_seconds", "status", "message"):
        check(column in header, f"{label}: summary.tsv has a column {column}")
    paths = [row["path"] for row in summary]
    check(sorted(paths) == sorted(summary_expected), f"{label}: one summary row per structure")
    folders = [row.get("folder", "") for row in summary]
    check(folders == sorted(folders), f"{label}: summary rows in the order of the result folders")
    for row in summary:
        want = summary_expected.get(row["path"], {})
        for column, value in want.items():
            check(row.get(column) == value,
                  f"{label}: {row['path']} {column} is {row.get(column)!r}, alone {value!r}")
        fitted = row["status"] == "ok"
        check((row["cpu_seconds"] != "") == fitted, f"{label}: {row['path']} cpu_seconds only when fitted")
        if fitted:
            check(float(row["cpu_seconds"]) >= 0, f"{label}: {row['path']} cpu_seconds is a time")
    page = os.path.join(results, "summary.html")
    if check(os.path.exists(page), f"{label}: summary.html beside the tables"):
        with open(page, encoding="utf-8") as drawn:
            text = drawn.read()
        check(all(f"<td>{html.escape(path)}</td>" in text or f">{html.escape(path)}</a>" in text
                  for path in paths), f"{label}: summary.html has a row for every structure")
    _, segments = read_table(os.path.join(results, "segments.tsv"))
    outputs = {row["path"]: row["output"] for row in summary}
    for structure, rows in segments_expected.items():
        got = [row for row in segments if row["path"] == structure]
        check(all(row.pop("output", None) == outputs[structure] for row in got),
              f"{label}: the segment rows of {structure} name its output as its summary row does")
        check(got == rows, f"{label}: the segment rows of {structure} are those of a run alone")
    check(len(segments) == sum(len(rows) for rows in segments_expected.values()),
          f"{label}: segments.tsv holds no other rows")
    return summary


def snakemake(source, workdir, config, profile=None, configfile=None):
    command = ["snakemake", "-s", os.path.join(source, "workflow", "Snakefile"),
               "--directory", workdir]
    command += ["--profile", profile] if profile else ["--cores", "2"]
    command += ["--configfile", configfile] if configfile else []
    command += ["--config"] + [f"{key}={value}" for key, value in config.items()]
    os.makedirs(workdir, exist_ok=True)
    environment = dict(os.environ)
    if profile:
        # Snakemake 7 asks for the state of cluster jobs every 10 s, and
        # every second when CI=true; the jobs here take a second or two.
        environment["CI"] = "true"
    started = time.monotonic()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          env=environment)
    print(f"{os.path.basename(workdir)}: snakemake ran {time.monotonic() - started:.1f} s", flush=True)
    return done


def ran(done, label):
    if not check(done.returncode == 0, f"{label}: the workflow completes"):
        print(done.stdout[-6000:])
        return False
    return True


def stage(structures, mmcif, scratch, subset):
    """Copies the structure files into scratch/in and returns their paths,
    and that of a structure under a name with a line feed."""
    data = structures.folder
    top = os.path.join(scratch, "in")
    os.makedirs(os.path.join(top, "odd names"))
    os.makedirs(os.path.join(top, "more"))
    staged = []
    for name in sorted(os.listdir(data)):
        if not name.lower().endswith(STRUCTURE_SUFFIXES) or (subset and name in LARGE_FILES):
            continue
        target = os.path.join(top, ODD_NAME if name == structures.odd else name)
        shutil.copyfile(os.path.join(data, name), target)
        staged.append(target)
    # The same name in another folder, with another structure in it.
    twin = os.path.join(top, "more", structures.twin_name)
    shutil.copyfile(os.path.join(data, structures.twin), twin)
    staged.append(twin)
    if os.path.exists(os.path.join(mmcif, "1l2y.cif")):
        shutil.copyfile(os.path.join(mmcif, "1l2y.cif"), os.path.join(top, "more", "1l2y.cif"))
        staged.append(os.path.join(top, "more", "1l2y.cif"))
    line_feed = os.path.join(top, LINE_FEED_NAME)
    shutil.copyfile(os.path.join(data, structures.small[0]), line_feed)
    # Not structure files: never listed.
    with open(os.path.join(top, "notes.txt"), "w") as notes:
        notes.write("ATOM\n")
    return top, staged, line_feed


def check_folders(results, summary, kept, label):
    """Each structure has its own folder holding the outputs asked for."""
    folders = [row["folder"] for row in summary]
    check(len(set(folders)) == len(folders), f"{label}: every structure has a folder of its own")
    for row in summary:
        folder = os.path.join(results, row["folder"])
        files = os.listdir(folder) if os.path.isdir(folder) else []
        have = {"json": any(f.endswith(".json") for f in files),
                "report": any(f.endswith("-fit.log") for f in files)}
        for output in ("json", "report"):
            want = row["status"] == "ok" and output in kept
            check(have[output] == want,
                  f"{label}: {row['path']} {'keeps' if want else 'has no'} {output} output")


def check_cluster_jobs(workdir, label):
    spool = os.path.join(workdir, ".snakemake", "local-cluster")
    jobs = os.listdir(spool) if os.path.isdir(spool) else []
    check(len(jobs) >= 2, f"{label}: the jobs went through the stand-in submission")
    for job in jobs:
        with open(os.path.join(spool, job, "exit")) as status:
            check(status.read().strip() == "0", f"{label}: job {job} ended well")


FAKE_TOOL = """#!/bin/sh
# Stands in for tracefit; how it ends depends on the first structure listed
# on its standard input.
read first
case "$first" in
  *crash*) kill -SEGV $$ ;;
  *silent*) exit 3 ;;
  *chatty*) echo "Something went wrong"; exit 1 ;;
  *empty*) echo "done"; exit 0 ;;
esac
"""

# structure name, status, start of the message
FAKE_CASES = [
    ("crash.pdb", "failed", "the group's tracefit process was killed by signal SIGSEGV"),
    ("silent.pdb", "failed", "the group's tracefit process ended with exit status 3"),
    ("chatty.pdb", "failed", "the group's tracefit process ended with exit status 1"),
    ("empty.pdb", "failed", "the group's tracefit process ended with exit status 0"),
]


def fit_group(source, scratch, tool, names, label, options=()):
    """The summary rows of one job on the named files of the scratch folder,
    and whether it left the note of a died tracefit process."""
    results = os.path.join(scratch, label)
    group = os.path.join(scratch, label + ".json")
    with open(group, "w") as listing:
        json.dump({"structures": [[os.path.join(scratch, name), name, 0.0] for name in names],
                   "handed_back": 0}, listing)
    summary = os.path.join(scratch, label + ".summary.tsv")
    done = subprocess.run(
        [sys.executable, os.path.join(source, "workflow", "scripts", "fit_structures.py"),
         "--tracefit", tool, "--maxdegree", "3", "--outputs", "json", "--summary", summary,
         "--segments", os.path.join(scratch, label + ".segments.tsv"), "--results", results,
         "--group", group, *options],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    check(done.returncode == 0, f"{label}: the job itself succeeds: " + done.stdout[-2000:])
    _, rows = read_table(summary)
    died = os.path.exists(os.path.join(scratch, label + ".died"))
    return {os.path.basename(row["path"]): row for row in rows}, died


def check_tool_failures(source, scratch, tracefit):
    """The job records how the tool ended instead of failing: a tool that
    ends without its table fails every structure of the group, and the
    tool's own rows (refused, missing) are kept as it wrote them."""
    tool = os.path.join(scratch, "fake-tracefit")
    with open(tool, "w") as script:
        script.write(FAKE_TOOL)
    os.chmod(tool, 0o755)
    for name, status, message in FAKE_CASES:
        open(os.path.join(scratch, name), "w").close()
        open(os.path.join(scratch, "other.pdb"), "w").close()
        rows, died = fit_group(source, scratch, tool, [name, "other.pdb"], "fake-" + name[:-4])
        check(died, f"tool failures: after {name} the job leaves the note of a died process")
        for row_name in (name, "other.pdb"):
            row = rows.get(row_name, {})
            check(row.get("status") == status,
                  f"tool failures: {row_name} after {name} is {row.get('status')!r}, not {status!r}")
            check(row.get("message", "").startswith(message),
                  f"tool failures: {row_name} says {row.get('message')!r}, not {message!r}...")
    with open(os.path.join(scratch, "words.pdb"), "w") as words:
        words.write("no structure here\n")
    rows, died = fit_group(source, scratch, tracefit, ["words.pdb", "gone.pdb"], "real-tool")
    check(not died, "tool failures: a tool that wrote its table leaves no note")
    check(rows.get("words.pdb", {}).get("status") == "failed" and
          rows["words.pdb"]["message"].startswith('cannot read "'),
          f"tool failures: a damaged file is failed with the tool's reason: {rows.get('words.pdb')}")
    check(rows.get("gone.pdb", {}).get("status") == "missing",
          f"tool failures: a missing file is missing: {rows.get('gone.pdb')}")
    # A predicted model's low-confidence stretches cut it into pieces.
    shutil.copyfile(os.path.join(source, "tests", "fixtures", "plddt", "5eep-plddt.pdb"),
                    os.path.join(scratch, "5eep-plddt.pdb"))
    rows, _ = fit_group(source, scratch, tracefit, ["5eep-plddt.pdb"], "predicted",
                     ["--min-plddt", "70"])
    check(rows.get("5eep-plddt.pdb", {}).get("pieces") == "2",
          f"min_plddt: the job passes --min-plddt on: {rows.get('5eep-plddt.pdb')}")


# setting, value, words the refusal must hold
BAD_SETTINGS = [
    ("maxdegree", "4", "maxdegree"),
    ("outputs", "json,xml", "outputs"),
    ("group_size", "0", "group_size"),
]


def check_bad_settings(source, scratch, base_config):
    for key, value, words in BAD_SETTINGS:
        config = dict(base_config, **{key: value})
        done = snakemake(source, os.path.join(scratch, "bad-" + key), config)
        check(done.returncode != 0 and words in done.stdout,
              f"settings: {key}={value} is refused naming {words}: {done.stdout[-800:]}")
    done = snakemake(source, os.path.join(scratch, "bad-input"),
                     dict(base_config, input=os.path.join(scratch, "no such folder")))
    check(done.returncode != 0 and "no such folder" in done.stdout,
          "settings: a missing input is refused naming it")


def arguments(description, subset):
    """The options of a workflow test: the tool, the project, the data."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--tracefit", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--data", required=True)
    if subset:
        parser.add_argument("--subset", action="store_true")
    parser.add_argument("--keep", action="store_true")
    return parser.parse_args()


def check_test_config(source, scratch, tracefit):
    """The workflow's test set run as .test/config/config.yaml says, in a
    stand-in for the project folder (its config copied, the folders its list
    names linked), so that nothing is written into the project."""
    workdir = os.path.join(scratch, "dot-test")
    os.makedirs(workdir)
    shutil.copytree(os.path.join(source, ".test", "config"), os.path.join(workdir, ".test", "config"))
    for folder in ("examples", "tests"):
        os.symlink(os.path.join(source, folder), os.path.join(workdir, folder))
    configfile = os.path.join(workdir, ".test", "config", "config.yaml")
    with open(configfile, encoding="utf-8") as text:
        config = yaml.safe_load(text)
    structures = listed_paths(os.path.join(workdir, config["input"]))
    expected = expected_tables(tracefit, structures, ["--maxdegree", str(config["maxdegree"])], scratch,
                               cwd=workdir)
    check(sum(row["status"] != "ok" for row in expected[0].values()) >= 3,
          ".test run: the set holds refused and failed files")
    done = snakemake(source, workdir, {"tracefit": tracefit}, configfile=configfile)
    if ran(done, ".test run"):
        results = os.path.join(workdir, config["results"])
        summary = check_tables(results, expected, ".test run")
        check_folders(results, summary, set(config["outputs"].split(",")), ".test run")
        check(all(row["folder"] == os.path.join("structures", row["path"]) for row in summary),
              ".test run: each structure's folder is its path as listed")
        jobs = [name for name in os.listdir(os.path.join(results, "groups")) if name.endswith(".summary.tsv")]
        check(len(jobs) >= 2, f".test run: the set ran as several jobs ({jobs})")


def check_folder_runs(source, scratch, tracefit, top, staged, line_feed):
    """A folder fitted on this machine and through the stand-in cluster; the
    file whose name holds a line feed is one refused row, never read as two
    paths."""
    base = {"input": top, "tracefit": tracefit, "maxdegree": 3}
    expected = expected_tables(tracefit, staged, ["--maxdegree", "3"], scratch)
    check(sum(row["status"] != "ok" for row in expected[0].values()) >= 3,
          "the staged set holds refused and failed files")
    expected[0][line_feed] = {"path": line_feed, "status": "refused", "residues": ""}
    expected[1][line_feed] = []

    local = os.path.join(scratch, "local")
    done = snakemake(source, local, dict(base, results=os.path.join(local, "out"), group_size=3))
    if ran(done, "local run"):
        summary = check_tables(os.path.join(local, "out"), expected, "local run")
        check_folders(os.path.join(local, "out"), summary, {"json"}, "local run")
        [refused] = [row for row in summary if row["path"] == line_feed] or [{}]
        check(refused.get("message", "").startswith(LINE_FEED_MESSAGE),
              f"local run: a line feed in a path is said: {refused}")
        check("100%) done" in done.stdout, "local run: Snakemake's progress lines")

    cluster = os.path.join(scratch, "cluster")
    profile = os.path.join(source, "workflow", "profiles", "local-cluster")
    done = snakemake(source, cluster, dict(base, results=os.path.join(cluster, "out"),
                                           group_size=4, outputs="json,report"), profile)
    if ran(done, "cluster run"):
        summary = check_tables(os.path.join(cluster, "out"), expected, "cluster run")
        check_folders(os.path.join(cluster, "out"), summary, {"json", "report"}, "cluster run")
        check_cluster_jobs(cluster, "cluster run")
        with open(os.path.join(cluster, "out", "groups", "groups.json")) as listing:
            check(sorted(entry[0] for group in json.load(listing) for entry in group) ==
                  sorted(staged + [line_feed]),
                  "cluster run: the set is written for the jobs to read back")


def check_list_run(source, scratch, tracefit, structures, top):
    """A list file with --split and another degree, read as the tool reads
    one: a relative path (from the folder snakemake runs in, here scratch)
    with blanks around it on a line ending in a carriage return, comments,
    one path elsewhere, one listed twice, one absent, and a tar archive."""
    relative = os.path.join(os.path.basename(top), structures.two_chains)
    listed = [relative] + [os.path.normpath(path) for path in (
        os.path.join(structures.folder, structures.outside),
        os.path.join(source, "tests", "fixtures", "split", "missing-loop.pdb"))]
    listing = os.path.join(top, "list.txt")
    absent = os.path.join(os.path.basename(top), "absent.pdb")
    shard = os.path.join(os.path.basename(top), "shard.tar")
    twin = structures.twin_name
    members = {"models/" + twin: os.path.join(top, twin),
               "models/more/" + twin: os.path.join(top, "more", twin)}
    with tarfile.open(os.path.join(scratch, shard), "w") as archive:
        for name, member in members.items():
            archive.add(member, name)
        archive.addfile(tarfile.TarInfo("notes.txt"), io.BytesIO(b""))
    with open(listing, "w") as lines:
        lines.write(f"# two chains\r\n \t{relative}  \r\n\n   # elsewhere\n" + "\n".join(listed[1:]) +
                    "\n" + listed[1] + f"\n{absent}\n{shard}\n")
    split = os.path.join(scratch, "split")
    options = ["--maxdegree", "2", "--split"]
    expected = expected_tables(tracefit, listed, options, scratch, cwd=scratch)
    expected[0][absent] = {"path": absent, "status": "missing",
                           "message": "no such structure file", "residues": ""}
    expected[1][absent] = []
    for name, member in members.items():
        row, segment_rows = single_run(tracefit, member, options, scratch)
        path = shard + ":" + name
        expected[0][path] = dict(row, path=path)
        expected[1][path] = [dict(segment, path=path) for segment in segment_rows]
    done = snakemake(source, scratch, {"input": listing, "tracefit": tracefit, "maxdegree": 2,
                                       "split": "true", "results": os.path.join(split, "out")})
    label = "split run from a list"
    if not ran(done, label):
        return
    summary = check_tables(os.path.join(split, "out"), expected, label)
    folders = {row["path"]: row["folder"] for row in summary}
    check(folders.get(relative) == os.path.join("structures", relative),
          f"{label}: a relative path keeps its path from the working folder")
    check(folders.get(listed[2], "").startswith(os.path.join("structures", "outside") + os.sep),
          f"{label}: a file elsewhere gets a folder by its whole path")
    check(any(int(row["pieces"] or 0) > 1 for row in summary), f"{label}: pieces")
    stem = twin.split(".")[0]
    check(folders.get(shard + ":models/more/" + twin) ==
          os.path.join("structures", shard, "models", "more", stem),
          f"{label}: an archive member has a folder inside the archive's")
    check(os.path.isfile(os.path.join(split, "out", "structures", shard, "models", stem,
                                      stem + ".json")),
          f"{label}: an archive member's outputs are in its folder")


KILLING_TOOL = """#!/bin/sh
# tracefit, but killed the first time it is handed {victim}.
list=$(cat)
case "$list" in
  *{victim}*) if [ ! -e {mark} ]; then : > {mark}; kill -KILL $$; fi ;;
esac
printf '%s\\n' "$list" | exec {tracefit} "$@"
"""


def check_killed_group(source, scratch, tracefit, structures):
    """A group whose tracefit process is killed: its rows say so, the run
    completes, and a plain rerun fits that group, and only that one, again;
    the run after that has nothing to do."""
    small = [os.path.join(structures.folder, name) for name in structures.small[:3]]
    victim = small[1]
    tool = os.path.join(scratch, "killed-once-tracefit")
    with open(tool, "w") as script:
        script.write(KILLING_TOOL.format(victim=os.path.basename(victim), tracefit=tracefit,
                                         mark=os.path.join(scratch, "killed-once")))
    os.chmod(tool, 0o755)
    listing = os.path.join(scratch, "killed.txt")
    with open(listing, "w") as lines:
        lines.write("".join(path + "\n" for path in small))
    workdir = os.path.join(scratch, "killed")
    config = {"input": listing, "tracefit": tool, "group_size": 1, "results": os.path.join(workdir, "out")}
    expected = expected_tables(tracefit, small, ["--maxdegree", "3"], scratch)
    label = "killed group"
    if not ran(snakemake(source, workdir, config), label + ", first run"):
        return
    _, rows = read_table(os.path.join(workdir, "out", "summary.tsv"))
    statuses = {row["path"]: (row["status"], row["message"]) for row in rows}
    check(statuses.get(victim) == ("failed", "the group's tracefit process was killed by signal SIGKILL"),
          f"{label}: its row says it was killed: {statuses.get(victim)}")
    others = [path for path in small if path != victim]
    check(all(statuses.get(path, ("",))[0] == expected[0][path]["status"] for path in others),
          f"{label}: the other groups are fitted as alone: {statuses}")
    done = snakemake(source, workdir, config)
    if ran(done, label + ", rerun"):
        check(done.stdout.count("rule fit:") == 1,
              f"{label}: the rerun fits that group alone: {done.stdout[-3000:]}")
        check_tables(os.path.join(workdir, "out"), expected, label + ", rerun")
    done = snakemake(source, workdir, config)
    check(done.returncode == 0 and "Nothing to be done" in done.stdout,
          f"{label}: a third run has nothing to do: {done.stdout[-2000:]}")


def main():
    args = arguments(__doc__.split("\n")[0], subset=True)
    if shutil.which("snakemake") is None:
        print("snakemake is not installed: skipped")
        return SKIPPED
    tracefit = os.path.abspath(args.tracefit)
    source = os.path.abspath(args.source)
    # A dot in a parent folder: the tool names its outputs differently then.
    scratch = tempfile.mkdtemp(prefix="tracefit.workflow.")
    try:
        structures = structure_set(args.data, source, scratch)
        check_test_config(source, scratch, tracefit)
        mmcif = os.path.join(structures.folder, "..", "mmcif")
        top, staged, line_feed = stage(structures, mmcif, scratch, args.subset)
        check_folder_runs(source, scratch, tracefit, top, staged, line_feed)
        check_list_run(source, scratch, tracefit, structures, top)
        check_killed_group(source, scratch, tracefit, structures)
        check_tool_failures(source, scratch, tracefit)
        check_bad_settings(source, scratch, {"input": top, "tracefit": tracefit,
                                             "results": os.path.join(scratch, "never")})
    finally:
        remove_scratch(scratch, args.keep)
    return verdict("workflow")


if __name__ == "__main__":
    sys.exit(main())
