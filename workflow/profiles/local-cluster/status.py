#!/usr/bin/python3
"""Prints running, success or failed for a job id that submit.py gave."""

import os
import sys

SPOOL = os.path.abspath(os.path.join(".snakemake", "local-cluster"))


def main():
    folder = os.path.join(SPOOL, os.path.basename(sys.argv[1]))
    try:
        with open(os.path.join(folder, "exit")) as status:
            code = status.read().strip()
    except FileNotFoundError:
        print("running")
        return
    print("success" if code == "0" else "failed")


if __name__ == "__main__":
    main()
