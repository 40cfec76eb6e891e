#!/usr/bin/python3
"""Writes a synthetic C-alpha trace as a PDB or PDBx/mmCIF file.

Usage: make-trace.py KIND ATOMS OUTPUT [--seed N] [--mmcif] [--chain-residues N]

KIND is one of
  helix   alpha helices (3.6 residues a turn, 1.5 A rise) joined by short turns
  strand  extended strands (zig-zag) joined by short turns
  random  a random walk whose bond angles stay between 80 and 150 degrees
  mixed   helices, strands and random loops in turn, as in a folded protein
  line    one straight line (every reference plane of a fit is degenerate)
  plane   a random walk that never leaves one plane (no atom lies off it)

Consecutive C-alpha atoms are 3.8 A apart everywhere. The elements of a
trace are laid out along a random walk, so that even 100,000 atoms stay
inside the coordinate range of the PDB columns (-999.999 .. 9999.999); a
trace that reaches below -999 is moved as a whole to fit.

The trace is split into chains of at most 9,999 residues (residue numbers
fit in 4 columns; --chain-residues asks for shorter chains); serial numbers restart in every chain, so they fit in 5
columns, and chain identifiers run A, B, C, ... (in PDBx/mmCIF, after the
34 single characters, AA, AB, ...). Every record is an ATOM line
of a CA atom of a standard residue name, each chain ends with TER and the
file with END. With --mmcif the same atoms, chains and residue numbers
are written as one _atom_site table with the 21 columns of the files the
PDB distributes.
"""

import argparse
import math
import random
import sys

STEP = 3.8
RESIDUES_PER_CHAIN = 9999
COORDINATE_LIMIT = 9000.0
CHAIN_IDS = "ABCDEFGHIJKLMNOPQRSTUVWZ0123456789"  # no x / y: the tool's own chains
RESIDUE_NAMES = ["ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE",
                 "LEU", "LYS", "MET", "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL"]


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return [c / length for c in v]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def random_unit(rng):
    while True:
        v = [rng.uniform(-1, 1) for _ in range(3)]
        n = math.sqrt(sum(c * c for c in v))
        if 0.1 < n <= 1:
            return [c / n for c in v]


def frame(axis, rng):
    """Two unit vectors perpendicular to axis and to each other."""
    other = random_unit(rng)
    u = normalised(cross(axis, other))
    w = cross(axis, u)
    return u, w


def helix(n, axis, rng):
    """Offsets of n helix atoms from the helix start, 3.8 A apart."""
    rise, turn = 1.5, math.radians(100.0)
    # Radius so that consecutive atoms are STEP apart.
    radius = math.sqrt((STEP * STEP - rise * rise) / (2 - 2 * math.cos(turn)))
    u, w = frame(axis, rng)
    phase = rng.uniform(0, 2 * math.pi)
    points = []
    for i in range(n):
        a = phase + i * turn
        points.append([rise * i * axis[k] + radius * (math.cos(a) * u[k] + math.sin(a) * w[k])
                       for k in range(3)])
    base = points[0]
    return [[p[k] - base[k] for k in range(3)] for p in points]


def strand(n, axis, rng):
    """A zig-zag along axis with 3.3 A per residue and 3.8 A steps."""
    rise = 3.3
    offset = math.sqrt(STEP * STEP - rise * rise) / 2
    u, _ = frame(axis, rng)
    return [[rise * i * axis[k] + (offset if i % 2 else -offset) * u[k] for k in range(3)]
            for i in range(n)]


class Walker:
    """Places the atoms one after another, 3.8 A apart."""

    def __init__(self, rng):
        self.rng = rng
        self.points = [[0.0, 0.0, 0.0]]
        self.direction = random_unit(rng)

    def last(self):
        return self.points[-1]

    def bend(self, low, high):
        """A new direction at an angle of low..high degrees to the last one."""
        angle = math.radians(self.rng.uniform(low, high))
        u, w = frame(self.direction, self.rng)
        d = [math.cos(angle) * self.direction[k] + math.sin(angle) * u[k] for k in range(3)]
        self.direction = normalised(d)
        # Far from the origin, turn back towards it.
        p = self.last()
        if max(abs(c) for c in p) > COORDINATE_LIMIT / 2:
            home = normalised([-c for c in p])
            self.direction = normalised([self.direction[k] + 2 * home[k] for k in range(3)])

    def step(self):
        p = self.last()
        self.points.append([p[k] + STEP * self.direction[k] for k in range(3)])

    def walk(self, n):
        for _ in range(n):
            self.bend(30, 100)  # bond angles of 80 .. 150 degrees
            self.step()

    def element(self, offsets):
        """Appends a rigid element; its first atom lies one step ahead."""
        self.step()
        start = self.last()
        for o in offsets[1:]:
            self.points.append([start[k] + o[k] - offsets[0][k] for k in range(3)])
        a, b = self.points[-2], self.points[-1]
        self.direction = normalised([b[k] - a[k] for k in range(3)])


def line(atoms, rng):
    """Near the diagonal of the coordinate axes, so that up to about 4,000
    atoms fit the coordinate columns."""
    direction = normalised([1 + 0.2 * rng.uniform(-1, 1) for _ in range(3)])
    return [[STEP * i * direction[k] for k in range(3)] for i in range(atoms)]


def planar_walk(atoms, rng):
    """Bond angles of 80 .. 150 degrees, turning left or right within the
    plane of two random perpendicular directions."""
    u, w = frame(random_unit(rng), rng)
    heading = rng.uniform(0, 2 * math.pi)
    points = [[0.0, 0.0, 0.0]]
    while len(points) < atoms:
        heading += math.radians(rng.uniform(30, 100)) * rng.choice([-1, 1])
        p = points[-1]
        if max(abs(c) for c in p) > COORDINATE_LIMIT / 2:
            heading = math.atan2(-sum(p[k] * w[k] for k in range(3)),
                                 -sum(p[k] * u[k] for k in range(3)))
        d = [math.cos(heading) * u[k] + math.sin(heading) * w[k] for k in range(3)]
        points.append([p[k] + STEP * d[k] for k in range(3)])
    return points


def build(kind, atoms, rng):
    if kind == "line":
        return line(atoms, rng)
    if kind == "plane":
        return planar_walk(atoms, rng)
    w = Walker(rng)
    while len(w.points) < atoms:
        choice = kind if kind != "mixed" else rng.choice(["helix", "strand", "random"])
        if choice == "helix":
            w.bend(40, 90)
            w.element(helix(rng.randint(8, 20), w.direction, rng))
            w.walk(rng.randint(2, 4))
        elif choice == "strand":
            w.bend(40, 90)
            w.element(strand(rng.randint(5, 10), w.direction, rng))
            w.walk(rng.randint(2, 4))
        else:
            w.walk(rng.randint(5, 15))
    return w.points[:atoms]


def fitting_columns(points):
    """The points, moved as a whole where needed so that every coordinate
    fits its eight columns: a negative value takes one column for the sign,
    so the columns hold -999.999 .. 9999.999."""
    lowest = min(min(p) for p in points)
    if lowest > -999.0:
        return points
    shift = -999.0 - lowest + 1.0
    moved = [[c + shift for c in p] for p in points]
    if max(max(p) for p in moved) >= 9999.0:
        sys.exit("the trace does not fit the coordinate columns")
    return moved


def write(points, output, rng, chain_residues=RESIDUES_PER_CHAIN):
    points = fitting_columns(points)
    lines = []
    for start in range(0, len(points), chain_residues):
        chain_index = start // chain_residues
        if chain_index >= len(CHAIN_IDS):
            sys.exit("too many atoms for the chain identifiers")
        chain = CHAIN_IDS[chain_index]
        serial = 0
        residue = 0
        for p in points[start:start + chain_residues]:
            serial += 1
            residue += 1
            name = rng.choice(RESIDUE_NAMES)
            lines.append("ATOM  %5d  CA  %3s %1s%4d    %8.3f%8.3f%8.3f%6.2f%6.2f          %2s  "
                         % (serial, name, chain, residue, p[0], p[1], p[2], 1.0, 20.0, "C"))
        serial += 1
        lines.append("TER   %5d      %3s %1s%4d" % (serial, name, chain, residue))
    lines.append("END")
    with open(output, "w") as f:
        f.write("\n".join(lines) + "\n")


MMCIF_COLUMNS = ["group_PDB", "id", "type_symbol", "label_atom_id", "label_alt_id",
                 "label_comp_id", "label_asym_id", "label_entity_id", "label_seq_id",
                 "pdbx_PDB_ins_code", "Cartn_x", "Cartn_y", "Cartn_z", "occupancy",
                 "B_iso_or_equiv", "pdbx_formal_charge", "auth_seq_id", "auth_comp_id",
                 "auth_asym_id", "auth_atom_id", "pdbx_PDB_model_num"]


def mmcif_chain(index):
    """A chain identifier of one character, then of two (AA, AB, ...), which
    PDBx/mmCIF allows: large assemblies have more chains than letters."""
    count = len(CHAIN_IDS)
    if index < count:
        return CHAIN_IDS[index]
    return CHAIN_IDS[index // count - 1] + CHAIN_IDS[index % count]


def write_mmcif(points, output, rng, chain_residues=RESIDUES_PER_CHAIN):
    points = fitting_columns(points)
    lines = ["data_TRACE", "#", "_entry.id TRACE", "#", "loop_"]
    lines += ["_atom_site." + column for column in MMCIF_COLUMNS]
    for start in range(0, len(points), chain_residues):
        chain = mmcif_chain(start // chain_residues)
        for residue, p in enumerate(points[start:start + chain_residues], 1):
            name = rng.choice(RESIDUE_NAMES)
            lines.append("ATOM %d C CA . %s %s 1 %d ? %.3f %.3f %.3f 1.00 20.00 ? %d %s %s CA 1"
                         % (start + residue, name, chain, residue, p[0], p[1], p[2], residue,
                            name, chain))
    lines.append("#")
    with open(output, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kind", choices=["helix", "strand", "random", "mixed", "line", "plane"])
    parser.add_argument("atoms", type=int)
    parser.add_argument("output")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--mmcif", action="store_true", help="write PDBx/mmCIF")
    parser.add_argument("--chain-residues", type=int, default=RESIDUES_PER_CHAIN,
                        help="residues per chain (at most 9999)")
    args = parser.parse_args()
    if args.atoms < 2:
        sys.exit("a trace needs at least two atoms")
    rng = random.Random("%s-%d-%d" % (args.kind, args.atoms, args.seed))
    points = build(args.kind, args.atoms, rng)
    if not 1 <= args.chain_residues <= RESIDUES_PER_CHAIN:
        sys.exit("--chain-residues must lie between 1 and %d" % RESIDUES_PER_CHAIN)
    (write_mmcif if args.mmcif else write)(points, args.output, rng, args.chain_residues)


if __name__ == "__main__":
    main()
