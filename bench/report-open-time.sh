#!/bin/sh
# The HTML report of a structure the size of GroEL-GroES (PDB entry 1aon:
# about 8,000 C-alpha atoms in 21 chains, 421 segments), which is not at
# hand here: a synthetic stand-in of 8,022 atoms in 21 chains of 382 from
# make-trace.py, fitted chain by chain (--split) at degree 3. Prints the
# report's size and the time headless chromium takes to open and draw it.
#
#   bench/report-open-time.sh [BUILD_DIR]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cd "$scratch"
python3 "$here/make-trace.py" mixed 8022 groel.pdb --chain-residues 382 --seed 7 >/dev/null
"$build/tracefit" --pdbfile groel.pdb --maxdegree 3 --split --threads 2 \
  --outputs html --outdir out | tail -1
node "$here/report-open-time.mjs" out/groel.html 3
