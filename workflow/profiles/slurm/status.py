#!/usr/bin/python3
"""Prints running, success or failed for a SLURM job id that sbatch gave.

Snakemake asks this for every job it submitted. A job that SLURM ends for
its time limit, its memory or a scancel never writes Snakemake's own marker
files, so without this answer the run would wait for it for ever.

The controller knows a job until some minutes after its end (MinJobAge);
after that only the accounting database does, and a cluster may have none.
So `scontrol show job` is asked first and `sacct` only when the controller
no longer knows the job. When neither can answer for a reason that may pass
(a controller restarting, a time-out) the job counts as running and is asked
about again at the next check.
"""

import subprocess
import sys

# The states of a job that is still queued, running or winding down; see
# "JOB STATE CODES" in squeue(1).
RUNNING = {"PENDING", "CONFIGURING", "RUNNING", "COMPLETING", "SUSPENDED", "REQUEUED",
           "REQUEUE_FED", "REQUEUE_HOLD", "RESIZING", "SIGNALING", "STAGE_OUT", "STOPPED",
           "RESV_DEL_HOLD", "SPECIAL_EXIT"}
SUCCESS = {"COMPLETED"}
# Anything else (FAILED, CANCELLED, TIMEOUT, OUT_OF_MEMORY, NODE_FAIL,
# PREEMPTED, BOOT_FAIL, DEADLINE, REVOKED) ended the job without success.


def ask(command):
    """The command's standard output, or None when it did not answer."""
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None, ""
    return (done.stdout if done.returncode == 0 else None), done.stderr


def state_from_controller(job):
    """The job's state, "unknown" when the controller has forgotten it, or
    None when the controller did not answer."""
    text, error = ask(["scontrol", "show", "job", "--oneliner", job])
    if text is None:
        return "unknown" if "Invalid job id" in error else None
    for field in text.split():
        if field.startswith("JobState="):
            return field[len("JobState="):]
    return None


def state_from_accounting(job):
    text, _ = ask(["sacct", "--jobs", job, "--allocations", "--noheader", "--parsable2",
                   "--format", "State"])
    if not text or not text.strip():
        return None
    # "CANCELLED by 0" names who cancelled it.
    return text.strip().splitlines()[0].split()[0]


def verdict(state):
    if state in SUCCESS:
        return "success"
    if state in RUNNING:
        return "running"
    return "failed"


def main():
    # sbatch --parsable prints "JOBID" or "JOBID;CLUSTER".
    job = sys.argv[-1].split(";")[0]
    state = state_from_controller(job)
    if state == "unknown":
        state = state_from_accounting(job)
        # Known to neither: the job ended long ago and left no record of how,
        # so it cannot be counted a success.
        print(verdict(state) if state else "failed")
        return
    print(verdict(state) if state else "running")


if __name__ == "__main__":
    main()
