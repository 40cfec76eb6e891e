"""What the bench scripts share: the traces they make and the binaries they
are given."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"


def make_trace(folder, kind, atoms, seed, extra=()):
    """The trace make-trace.py makes of this kind, length and seed, written
    into the folder the first time it is asked for and read from there after:
    a seed gives the same trace on every run."""
    path = os.path.join(folder, "%s-%d-s%d.pdb" % (kind, atoms, seed))
    if not os.path.exists(path):
        subprocess.run([PYTHON, os.path.join(HERE, "make-trace.py"), kind, str(atoms), path,
                        "--seed", str(seed)] + list(extra), check=True)
    return path


def executables(*paths):
    """The paths made absolute, as the scripts run the binaries from other
    folders; the script stops when one of them is not an executable."""
    absolute = [os.path.abspath(path) for path in paths]
    for binary in absolute:
        if not os.access(binary, os.X_OK):
            sys.exit("not an executable: " + binary)
    return absolute
