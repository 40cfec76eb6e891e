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
    "cpu_seconds", "status", "message", "output", "folder", "rmsd", "max_deviation",
]

SEGMENT_COLUMNS = [
    "path", "piece", "segment", "start_chain", "start_number", "start_icode",
    "end_chain", "end_number", "end_icode", "residues", "degree", "bits", "output",
    "rmsd", "max_deviation",
]

_ESCAPES = str.maketrans({"\\": "\\\\", "\t": "\\t", "\r": "\\r", "\n": "\\n"})
_UNESCAPES = {"\\\\": "\\", "\\t": "\t", "\\r": "\r", "\\n": "\n"}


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


def unescaped(text):
    """A cell's value: the escapes of cell() read back."""
    if "\\" not in text:
        return text
    value, k = [], 0
    while k < len(text):
        pair = text[k:k + 2]
        if pair in _UNESCAPES:
            value.append(_UNESCAPES[pair])
            k += 2
        else:
            value.append(text[k])
            k += 1
    return "".join(value)


def read_table(path):
    """The rows of a table as dictionaries of cell values (text, as written)."""
    with open(path, encoding="utf-8", newline="\n") as table:
        lines = table.read().split("\n")
    header = lines[0].split("\t")
    return [dict(zip(header, (unescaped(cell) for cell in line.split("\t"))))
            for line in lines[1:] if line]
