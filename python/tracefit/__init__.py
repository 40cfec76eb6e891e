"""Segmentation of protein C-alpha traces into Bezier curves by minimum
message length, as the tracefit command line fits them.

fit() takes an (N, 3) array of C-alpha positions in Angstrom, fit_file() a
PDB or PDBx/mmCIF file, fit_structure() a gemmi.Structure, fit_many() the
frames of a trajectory on several threads. Each gives Result objects: the
figures, segments and per-atom arrays of the fit, its JSON output
(to_dict(), to_json()) and its interactive report (to_html(), shown inline
in a notebook). A refused input raises tracefit.Error, whose message is the
reason.
"""

from tracefit._tracefit import Error, Result, __version__, fit, fit_file, fit_many, fit_structure

__all__ = ["Error", "Result", "__version__", "fit", "fit_file", "fit_many", "fit_structure"]
