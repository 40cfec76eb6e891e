#!/usr/bin/python3
"""Writes the small structure files of the golden cases: ideal C-alpha
traces (an alpha helix, a strand, a turn) with a few full residues, so that
the rebuilt structure also carries atoms that are not C-alpha."""
import math
import os

RESIDUES = ["ALA", "GLY", "LEU", "SER", "LYS", "GLU", "VAL", "ASP", "THR", "ILE"]


def helix(n, start=(0.0, 0.0, 0.0)):
    # 3.6 residues per turn, 1.5 A rise, radius 2.3 A
    return [(start[0] + 2.3 * math.cos(k * 100.0 * math.pi / 180.0),
             start[1] + 2.3 * math.sin(k * 100.0 * math.pi / 180.0),
             start[2] + 1.5 * k) for k in range(n)]


def strand(n, start, direction=(1.0, 0.0, 0.0)):
    return [(start[0] + 3.3 * k * direction[0] + (0.9 if k % 2 else -0.9) * direction[1],
             start[1] + 3.3 * k * direction[1] + (0.9 if k % 2 else -0.9) * direction[0],
             start[2] + 3.3 * k * direction[2]) for k in range(n)]


def arc(n, centre, radius=9.0):
    # 3.8 A chords along a circle in the plane z = centre z, rising slowly
    step = 2.0 * math.asin(3.8 / (2.0 * radius))
    return [(centre[0] + radius * math.cos(k * step), centre[1] + radius * math.sin(k * step),
             centre[2] + 0.4 * k) for k in range(n)]


def atom_line(serial, name, residue, chain, number, xyz, element):
    return ("ATOM  %5d  %-3s %3s %1s%4s    %8.3f%8.3f%8.3f  1.00 20.00           %s  "
            % (serial, name, residue, chain, number, xyz[0], xyz[1], xyz[2], element))


def write(path, chains, header=None):
    lines = [header] if header else []
    serial = 1
    for chain, numbers, trace in chains:
        for k, (number, xyz) in enumerate(zip(numbers, trace)):
            residue = RESIDUES[k % len(RESIDUES)]
            if k % 4 == 0:  # a backbone nitrogen before some C-alpha atoms
                n_xyz = (xyz[0] - 1.0, xyz[1] + 0.5, xyz[2] - 0.2)
                lines.append(atom_line(serial, "N", residue, chain, number, n_xyz, "N"))
                serial += 1
            lines.append(atom_line(serial, "CA", residue, chain, number, xyz, "C"))
            serial += 1
        lines.append("TER")
    lines.append("END")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


here = os.path.dirname(os.path.abspath(__file__))
trace = helix(10) + strand(8, (4.0, 2.0, 17.0)) + arc(12, (35.0, 12.0, 17.0))
numbers = [str(k + 1) for k in range(len(trace))]
for case in ("helix-strand", "verbose", "no-output-folder", "degree-one"):
    write(os.path.join(here, case, "input/hs.pdb"), [("A", numbers, trace)])
# Two chains whose numbering does not start at 1; a segment runs across the
# break between them.
write(os.path.join(here, "chain-break/input/cb.pdb"),
      [("A", [str(k + 5) for k in range(9)], helix(9)),
       ("B", [str(k - 2) for k in range(7)], strand(7, (3.0, 4.0, 14.5)))])
