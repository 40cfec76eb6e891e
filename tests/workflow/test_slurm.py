#!/usr/bin/python3
"""The workflow through its SLURM profile, on a real single-node SLURM.

  test_slurm.py --tracefit PROGRAM --source PROJECT --data FOLDER [--keep]

Runs on a few small files of FOLDER, or of the workflow's test set
(.test/config/structures.txt) where FOLDER is absent. Starts munged,
slurmctld and slurmd on this machine (slurm_cluster.py) and checks that

  - a run of a list file (one of its paths missing) through
    workflow/profiles/slurm gives the tables of a local run, CPU columns
    aside, with a "missing" row for the path that is not there, and keeps
    SLURM's job logs in the result folder;
  - a job cancelled with scancel ends the run, with its group failed,
    instead of leaving the workflow waiting for it.

Every SLURM command, the workflow's included, runs with SLURM_CONF naming
the generated configuration. Exits 77 (skipped) when snakemake or SLURM is
missing, or when the daemons cannot start here.
"""

import glob
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from slurm_cluster import SlurmCluster, Unavailable  # noqa: E402
from test_workflow import (SKIPPED, TIMES, arguments, check, failures, read_table,  # noqa: E402
                           remove_scratch, snakemake, structure_set, verdict)

# The outer limit on a run that must end by itself.
RUN_LIMIT = 300

SLEEPING_TOOL = """#!/bin/sh
# tracefit, but on the group that holds one structure long enough for its job
# to be cancelled. A job hands the tool its structures on standard input; the
# sleep names the structure, for the test to find it among the job's
# processes.
list=$(cat)
case "$list" in
  *{sleeper}*) sh -c 'sleep 600; :' sleeping-on-{sleeper} ;;
esac
printf '%s\\n' "$list" | exec {tracefit} "$@"
"""


def write_list(scratch, structures):
    listing = os.path.join(scratch, "structures.txt")
    with open(listing, "w", encoding="utf-8") as lines:
        lines.write("# a few small entries and one that is not there\n")
        for name in structures.small:
            lines.write(os.path.join(structures.folder, name) + "\n")
        lines.write(os.path.join(structures.folder, "no-such-entry.pdb") + "\n")
    return listing


def sleeper(structures):
    """The name of the structure whose job is cancelled."""
    return structures.small[0].split(".")[0]


def comparable(path):
    header, rows = read_table(path)
    return [{key: value for key, value in row.items() if key not in TIMES} for row in rows]


def check_same_tables(local, cluster):
    for table in ("summary.tsv", "segments.tsv"):
        check(comparable(os.path.join(local, table)) == comparable(os.path.join(cluster, table)),
              f"SLURM run: {table} is that of the local run")
    rows = {row["path"]: row for row in comparable(os.path.join(cluster, "summary.tsv"))}
    missing = [row for row in rows.values() if row["status"] == "missing"]
    check(len(missing) == 1 and missing[0]["path"].endswith("no-such-entry.pdb"),
          "SLURM run: the path that is not there is a missing row")
    check(sum(row["status"] == "ok" for row in rows.values()) >= 3, "SLURM run: structures fitted")


def check_job_logs(results, workdir):
    logs = glob.glob(os.path.join(results, "logs", "slurm-fit-*.log"))
    check(len(logs) >= 2, f"SLURM run: the jobs' SLURM logs are in the result folder ({logs})")
    check(not glob.glob(os.path.join(workdir, "slurm-*.log")),
          "SLURM run: no SLURM log in the folder snakemake runs in")


def running_jobs(cluster):
    done = subprocess.run(["squeue", "--noheader", "--states=RUNNING", "--format=%i"],
                          env=cluster.env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    return done.stdout.split() if done.returncode == 0 else []


def job_sleeping_on(cluster, name):
    """The running job whose tool is asleep on the structure of that name,
    if there is one yet."""
    for job in running_jobs(cluster):
        done = subprocess.run(["scontrol", "listpids", job], env=cluster.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        for line in done.stdout.splitlines()[1:]:
            pid = line.split()[0]
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    words = cmdline.read().split(b"\0")
            except OSError:
                continue
            if any(w == b"sleeping-on-" + name.encode() for w in words):
                return job
    return None


def check_cancelled_job(source, scratch, listing, cluster, profile, tracefit, name):
    """scancel on a running job: the run ends, naming the failed job."""
    tool = os.path.join(scratch, "sleeping-tracefit")
    with open(tool, "w") as script:
        script.write(SLEEPING_TOOL.format(tracefit=shlex.quote(tracefit), sleeper=name))
    os.chmod(tool, 0o755)
    workdir = os.path.join(scratch, "cancel")
    os.makedirs(workdir)
    command = ["snakemake", "-s", os.path.join(source, "workflow", "Snakefile"),
               "--directory", workdir, "--profile", profile, "--config", f"input={listing}",
               f"tracefit={tool}", f"results={os.path.join(workdir, 'out')}", "group_size=3"]
    environment = cluster.env(dict(os.environ, CI="true"))
    with open(os.path.join(scratch, "cancel.out"), "w+") as output:
        # A session of its own, so that the outer limit can end the whole run.
        run = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT, env=environment,
                               start_new_session=True)
        started = time.monotonic()
        cancelled = None
        while run.poll() is None and time.monotonic() - started < RUN_LIMIT:
            if cancelled is None:
                cancelled = job_sleeping_on(cluster, name)
                if cancelled:
                    subprocess.run(["scancel", cancelled], env=cluster.env())
            time.sleep(0.5)
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGTERM)
            run.wait()
            check(False, f"cancelled job: the run still waited after {RUN_LIMIT} s")
        # The other group's job sleeps on; it is no longer needed.
        for job in running_jobs(cluster) + [cancelled or ""]:
            if job:
                subprocess.run(["scancel", job], env=cluster.env())
        output.seek(0)
        said = output.read()
    check(cancelled is not None, "cancelled job: a job ran and was cancelled")
    check(run.returncode != 0, "cancelled job: the run ends as failed")
    check(f"external: {cancelled}," in said,
          "cancelled job: the run names the failed job: " + said[-1500:])
    check(not os.path.exists(os.path.join(workdir, "out", "summary.tsv")),
          "cancelled job: no tables from a run that lost a group")


def main():
    args = arguments(__doc__.split("\n")[0], subset=False)
    if shutil.which("snakemake") is None:
        print("snakemake is not installed: skipped")
        return SKIPPED
    source = os.path.abspath(args.source)
    tracefit = os.path.abspath(args.tracefit)
    profile = os.path.join(source, "workflow", "profiles", "slurm")
    scratch = tempfile.mkdtemp(prefix="tracefit.slurm.")
    structures = structure_set(args.data, source, scratch)
    cluster = SlurmCluster(os.path.join(scratch, "cluster"))
    os.makedirs(cluster.scratch)
    try:
        try:
            started = time.monotonic()
            cluster.start()
            print(f"SLURM started in {time.monotonic() - started:.1f} s", flush=True)
        except Unavailable as reason:
            print(f"SLURM cannot run here: {reason}: skipped")
            return SKIPPED
        # Every SLURM command below, the profile's included, finds this
        # cluster's configuration and no other.
        os.environ["SLURM_CONF"] = cluster.conf
        listing = write_list(scratch, structures)
        base = {"input": listing, "tracefit": tracefit, "group_size": 2}

        local = os.path.join(scratch, "local")
        done = snakemake(source, local, dict(base, results=os.path.join(local, "out")))
        check(done.returncode == 0, "local run completes: " + done.stdout[-3000:])

        slurm = os.path.join(scratch, "slurm")
        done = snakemake(source, slurm, dict(base, results=os.path.join(slurm, "out")), profile)
        if check(done.returncode == 0, "SLURM run completes: " + done.stdout[-3000:]):
            check_same_tables(os.path.join(local, "out"), os.path.join(slurm, "out"))
            check_job_logs(os.path.join(slurm, "out"), slurm)

        check_cancelled_job(source, scratch, listing, cluster, profile, tracefit, sleeper(structures))
    finally:
        cluster.stop()
        if failures:
            for name in ("slurmctld", "slurmd"):
                print(f"--- {name} log (end)\n" + cluster.log(name)[-1500:])
        remove_scratch(scratch, args.keep)
    return verdict("SLURM")


if __name__ == "__main__":
    sys.exit(main())
