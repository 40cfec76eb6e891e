"""The columns of the workflow's tables and how a value is written.

Tab-separated text with a header line. Numbers are written as Python writes
a float, the shortest text that reads back to the same number, as in the
tool's JSON result; a backslash, tab, carriage return or line feed inside a
value is written as \\\\, \\t, \\r or \\n so that every row is one line.
"""

import os

SUMMARY_COLUMNS = [
    "path", "format", "model", "chains", "residues", "pieces", "segments",
    "degree1", "degree2", "degree3", "null_bits_per_residue", "bits_per_residue",
    "cpu_seconds", "status", "message", "process_cpu_seconds", "folder",
]

SEGMENT_COLUMNS = [
    "path", "piece", "segment", "start_chain", "start_number", "start_icode",
    "end_chain", "end_number", "end_icode", "residues", "degree", "bits",
]

_ESCAPES = str.maketrans({"\\": "\\\\", "\t": "\\t", "\r": "\\r", "\n": "\\n"})


def cell(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return repr(value)
    return str(value).translate(_ESCAPES)


def write_table(path, columns, rows):
    # Written under another name first, so that a stopped job leaves no
    # table that looks whole.
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8", newline="\n") as table:
        table.write("\t".join(columns) + "\n")
        for row in rows:
            table.write("\t".join(cell(value) for value in row) + "\n")
    os.replace(partial, path)


def write_text(path, text):
    """Writes a whole text file under another name first, as write_table."""
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    os.replace(partial, path)
