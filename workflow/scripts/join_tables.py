#!/usr/bin/python3
"""Joins the tables of the workflow's groups into the tables of the set.

  join_tables.py --summary FILE --segments FILE --groups FOLDER --count N

FOLDER holds 00001.summary.tsv, 00001.segments.tsv, ... up to N; their rows
are copied in that order under one header each. Prints how many structures
were fitted, refused and failed. A group whose tracefit process died (its
job left a note) is handed back, so that the next run fits it again.
"""

import argparse
import os
import shutil
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from structure_set import give_back, group_file  # noqa: E402
from tables import SEGMENT_COLUMNS, SUMMARY_COLUMNS  # noqa: E402


def join(output, columns, parts):
    partial = output + ".partial"
    statuses = Counter()
    status_column = columns.index("status") if "status" in columns else None
    with open(partial, "w", encoding="utf-8", newline="\n") as joined:
        joined.write("\t".join(columns) + "\n")
        for part in parts:
            with open(part, encoding="utf-8", newline="\n") as table:
                header = table.readline().rstrip("\n").split("\t")
                if header != columns:
                    sys.exit(f"{part}: unexpected columns {header}")
                if status_column is None:
                    shutil.copyfileobj(table, joined)
                    continue
                for line in table:
                    statuses[line.rstrip("\n").split("\t")[status_column]] += 1
                    joined.write(line)
    os.replace(partial, output)
    return statuses


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--summary", required=True)
    parser.add_argument("--segments", required=True)
    parser.add_argument("--groups", required=True)
    parser.add_argument("--count", type=int, required=True)
    args = parser.parse_args()
    names = [f"{number:05d}" for number in range(1, args.count + 1)]
    statuses = join(args.summary, SUMMARY_COLUMNS,
                    [os.path.join(args.groups, name + ".summary.tsv") for name in names])
    join(args.segments, SEGMENT_COLUMNS,
         [os.path.join(args.groups, name + ".segments.tsv") for name in names])
    total = sum(statuses.values())
    print(f"{total} structures: {statuses['ok']} fitted, {statuses['refused']} refused, "
          f"{statuses['failed']} failed, {statuses['missing']} missing", file=sys.stderr)
    died = [name for name in names if give_back(group_file(args.groups, name))]
    if died:
        groups = "group " + died[0] if len(died) == 1 else "groups " + ", ".join(died)
        print(f"the tracefit process of {groups} died: run the workflow again to fit "
              f"{'it' if len(died) == 1 else 'them'}", file=sys.stderr)


if __name__ == "__main__":
    main()
