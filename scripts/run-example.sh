#!/bin/sh
# Installs what is missing, builds tracefit and fits the bundled example
# structure; the results go to output/.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRACEFIT_TESTS=OFF
cmake --build build -j2
mkdir -p output
build/tracefit --pdbfile examples/5eep.pdb.gz --maxdegree 3
