#!/usr/bin/python3
"""Stops the jobs whose ids submit.py gave (on Ctrl-C of snakemake)."""

import os
import signal
import sys

SPOOL = os.path.abspath(os.path.join(".snakemake", "local-cluster"))


def main():
    for job in sys.argv[1:]:
        try:
            with open(os.path.join(SPOOL, os.path.basename(job), "pid")) as pid:
                # The job's shell leads a session of its own: its group holds
                # the whole job and nothing else.
                os.killpg(int(pid.read()), signal.SIGTERM)
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass


if __name__ == "__main__":
    main()
