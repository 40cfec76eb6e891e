#!/usr/bin/python3
"""Starts a job script as a detached process and prints its job id.

Snakemake calls it with the job script as the last argument. The job runs
in a new folder under .snakemake/local-cluster/ with a copy of the script,
no standard input and an environment of PATH, HOME and LANG only, like a
batch job on a node of its own; its exit status lands in the file "exit".
"""

import os
import subprocess
import sys
import tempfile

SPOOL = os.path.abspath(os.path.join(".snakemake", "local-cluster"))


def main():
    script = sys.argv[-1]
    os.makedirs(SPOOL, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="job", dir=SPOOL)
    with open(script, "rb") as source, open(os.path.join(folder, "job.sh"), "wb") as copy:
        copy.write(source.read())
    environment = {name: os.environ[name] for name in ("PATH", "HOME", "LANG") if name in os.environ}
    environment["TMPDIR"] = folder
    # The exit status is written under another name and renamed, so that
    # status.py never reads half a number.
    runner = "/bin/sh job.sh > job.log 2>&1; echo $? > exit.partial; mv exit.partial exit"
    process = subprocess.Popen(["/bin/sh", "-c", runner], cwd=folder, env=environment,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    with open(os.path.join(folder, "pid"), "w") as pid:
        pid.write(f"{process.pid}\n")
    print(os.path.basename(folder))


if __name__ == "__main__":
    main()
