#!/usr/bin/python3
"""Checks a split run's JSON result against the structure file it fitted.

Usage: check_split_pieces.py BINARY STRUCTURE RESULT SCRATCH

STRUCTURE is the PDB file of the run, RESULT its NAME.json. Checks that
  - no segment joins two chains, and no two consecutive atoms of a segment
    lie more than 4.3 A apart (the C-alpha positions are read from the file);
  - every piece ends at a chain end or a gap, so the pieces are the longest
    possible;
  - every fitted piece has the figures of a plain run (no --split) of BINARY
    on a file cut down to that piece, written in SCRATCH: the same bounding
    box volume, null and total bits, and segments with the same ends, degree,
    bits and control points, number for number.
Prints "split check passed" and exits 0, or the problems and exits 1.
"""

import json
import math
import os
import subprocess
import sys

from check_verdict import verdict

LONGEST_STEP = 4.3
problems = []


def residue_key(line):
    return (line[21].strip(), line[22:27].strip())


def ca_positions(path):
    """{(chain, residue id): (x, y, z)} of the first CA of every residue of the first model."""
    positions = {}
    with open(path) as f:
        for line in f:
            if line.startswith("ENDMDL"):
                break
            if line[:6] in ("ATOM  ", "HETATM") and line[12:16].strip() == "CA":
                positions.setdefault(residue_key(line),
                                     tuple(float(line[c:c + 8]) for c in (30, 38, 46)))
    return positions


def key(entry):
    return (entry["chain"], entry["number"] + entry["icode"])


def check_steps(result, positions):
    trace = result["trace"]
    points = [positions[key(entry)] for entry in trace]
    joined = [trace[k]["chain"] == trace[k + 1]["chain"] and
              math.dist(points[k], points[k + 1]) <= LONGEST_STEP for k in range(len(trace) - 1)]
    for piece in result["pieces"]:
        first, last = piece["start"]["index"], piece["end"]["index"]
        if not all(joined[first:last]):
            problems.append("piece %d crosses a gap or a chain end" % piece["number"])
        if last + 1 < len(trace) and joined[last]:
            problems.append("piece %d stops where the trace goes on" % piece["number"])
        for segment in piece["segments"]:
            if not all(joined[segment["start"]["index"]:segment["end"]["index"]]):
                problems.append("segment %d crosses a gap or a chain end" % segment["number"])


def cut_down(structure, piece, trace, path):
    keys = {key(entry) for entry in trace[piece["start"]["index"]:piece["end"]["index"] + 1]}
    with open(structure) as source, open(path, "w") as target:
        for line in source:
            if line.startswith("ENDMDL"):
                break
            if line[:6] in ("ATOM  ", "HETATM") and residue_key(line) in keys:
                target.write(line)
        target.write("END\n")


def segment_figures(segment):
    return (key(segment["start"]), key(segment["end"]), segment["degree"], segment["bits"],
            segment["control_points"])


def check_piece(binary, structure, result, piece, scratch):
    name = "piece%d" % piece["number"]
    cut_down(structure, piece, result["trace"], os.path.join(scratch, name + ".pdb"))
    run = subprocess.run([binary, "--pdbfile", name + ".pdb", "--maxdegree", str(result["max_degree"]),
                          "--outputs", "json", "--outdir", "cut"], cwd=scratch, capture_output=True, text=True)
    if run.returncode != 0:
        problems.append("plain run on %s failed: %s" % (name, run.stdout[-300:]))
        return
    with open(os.path.join(scratch, "cut", name + ".json")) as f:
        alone = json.load(f)["pieces"][0]
    for figure in ("residues", "bounding_box_volume", "null_bits", "total_bits"):
        if piece[figure] != alone[figure]:
            problems.append("piece %d: %s %r, alone %r" % (piece["number"], figure, piece[figure], alone[figure]))
    if [segment_figures(s) for s in piece["segments"]] != [segment_figures(s) for s in alone["segments"]]:
        problems.append("piece %d: segments differ from a run on the piece alone" % piece["number"])


def main():
    binary, structure, result_path, scratch = sys.argv[1:5]
    with open(result_path) as f:
        result = json.load(f)
    check_steps(result, ca_positions(structure))
    for piece in result["pieces"]:
        if piece["fitted"]:
            check_piece(binary, structure, result, piece, scratch)
    return verdict(problems, "split")


if __name__ == "__main__":
    sys.exit(main())
