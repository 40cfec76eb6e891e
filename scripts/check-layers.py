#!/usr/bin/python3
"""Checks the layers of the source folders (docs/architecture.md).

Fails (exit 1, one line a fault) when
  - a folder includes a header of a folder on its own floor or above it,
  - the include graph of the folders has a cycle,
  - a file of the fitting folders opens a file or names the file system.

Usage: check-layers.py [PROJECT]
"""

import os
import re
import sys

# From the ground up; a folder looks only at folders of a lower floor.
FLOORS = [
    ["support", "libvorn"],
    ["curves"],
    ["segmentation"],
    ["results"],
    ["core"],
    ["main", "python"],
]
# Fitting works on values: it never opens a file. Its observer and the
# writers above it do.
FITTING = ["curves", "segmentation"]
OPENS_A_FILE = re.compile(
    r"\b(std::)?(ofstream|ifstream|fstream|filebuf|fopen|freopen|FILE\s*\*|"
    r"filesystem|open\s*\(\s*\"|creat\s*\(|openOutputFile|writeToFile)\b|<fstream>|<cstdio>")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")


def floor_of(folder):
    for level, folders in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def sources(project, folder):
    root = os.path.join(project, folder)
    for base, _, files in os.walk(root):
        for name in sorted(files):
            if SOURCE.search(name):
                yield os.path.join(base, name)


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def main():
    project = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                              os.path.join(os.path.dirname(__file__), ".."))
    folders = [f for floor in FLOORS for f in floor]
    edges = {f: set() for f in folders}
    faults = []
    for folder in folders:
        for path in sources(project, folder):
            relative = os.path.relpath(path, project)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                if target not in edges or target == folder:
                    continue
                edges[folder].add(target)
                if floor_of(target) >= floor_of(folder):
                    faults.append("%s includes a header of %s/, which is not below %s/" %
                                  (relative, target, folder))
            if folder in FITTING:
                for line_number, line in enumerate(without_comments(text).split("\n"), 1):
                    if OPENS_A_FILE.search(line):
                        faults.append("%s:%d: fitting code opens a file: %s" %
                                      (relative, line_number, line.strip()))

    # A cycle through the folders, by depth-first search.
    state = {}

    def visit(folder, trail):
        state[folder] = "open"
        for target in sorted(edges[folder]):
            if state.get(target) == "open":
                cycle = trail[trail.index(target):] + [folder, target]
                faults.append("include cycle: " + " -> ".join(cycle))
            elif target not in state:
                visit(target, trail + [folder])
        state[folder] = "done"

    for folder in folders:
        if folder not in state:
            visit(folder, [])

    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("layers: %s; no cycle, no file opened by the fitting folders" %
          " < ".join("/".join(floor) for floor in FLOORS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
