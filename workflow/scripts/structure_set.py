"""The structures of a set, their result folders and their jobs.

Read by the workflow at every start (and, on a cluster, by every job), so
it only lists folders and reads file sizes. A list file is read as tracefit
reads the list of --inputs, so that the set holds the files the tool would
fit.
"""

import json
import os
import time
from typing import List, NamedTuple

SUFFIXES = (".pdb", ".ent", ".cif")
# A tar archive of structure files (as the model databases ship them) is one
# unit of work: the tool reads its members one by one.
ARCHIVE_SUFFIXES = (".tar", ".tar.gz", ".tgz")
# A compressed structure file holds about four times its size of text.
GZIP_FACTOR = 4
# The blanks tracefit trims from a line of a list of inputs (those of the C
# locale's isspace: Python's str.strip would also take others).
LIST_BLANKS = b" \t\n\v\f\r"
# The first characters of a line that a list does not take as part of a
# path.
LIST_LINE_STARTS = tuple(os.fsdecode(LIST_BLANKS + b"#"))


class Structure(NamedTuple):
    # The file as the tool is given it.
    path: str
    # Its result folder under the results' structures/ folder: its path from
    # the input folder (or, for a list, from the working folder), so that
    # files of the same name in different folders keep apart.
    folder: str
    # Megabytes of structure text, the measure of its work (for an archive,
    # of all its members).
    megabytes: float


def is_archive(name: str) -> bool:
    return name.lower().endswith(ARCHIVE_SUFFIXES)


def is_structure_file(name: str) -> bool:
    """A structure file, or a tar archive of them."""
    lower = name.lower()
    if is_archive(lower):
        return True
    if lower.endswith(".gz"):
        lower = lower[:-3]
    return lower.endswith(SUFFIXES)


def _safe(path: str) -> str:
    # The tool's list trims a line and skips one starting with "#": a
    # relative path starting so is handed over behind "./", which reads back
    # as the same file.
    return "./" + path if path.startswith(LIST_LINE_STARTS) else path


def _structure(path: str, folder: str) -> Structure:
    # A listed file that is not there weighs nothing: its job records it as
    # missing.
    size = os.path.getsize(path) / 1e6 if os.path.isfile(path) else 0.0
    # Archive members are compressed files as a rule.
    if path.lower().endswith(".gz") or is_archive(path):
        size *= GZIP_FACTOR
    return Structure(_safe(path), folder, size)


def _from_folder(top: str) -> List[Structure]:
    found = []
    for here, folders, files in os.walk(top):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(here, name)
            if is_structure_file(name) and os.path.isfile(path):
                found.append(_structure(path, os.path.relpath(path, top)))
    return found


def _folder_for_listed(path: str) -> str:
    relative = os.path.relpath(os.path.abspath(path))
    if relative != ".." and not relative.startswith(".." + os.sep):
        return relative
    # Outside the working folder: its whole absolute path, which no other
    # file shares.
    return os.path.join("outside", os.path.abspath(path).lstrip(os.sep))


def read_list(listing: str) -> List[str]:
    """The paths of a list file as tracefit reads them: one a line, blanks
    around it no part of it, blank lines and lines starting with "#"
    skipped. Read as bytes, so that a name in any encoding comes through."""
    with open(listing, "rb") as lines:
        entries = (line.strip(LIST_BLANKS) for line in lines.read().split(b"\n"))
        return [os.fsdecode(entry) for entry in entries if entry and not entry.startswith(b"#")]


def _from_list(listing: str) -> List[Structure]:
    # Relative paths are taken from the working folder, as the tool takes
    # them; a file listed twice is one structure.
    found, seen = [], set()
    for entry in read_list(listing):
        path = os.path.normpath(entry)
        if path in seen:
            continue
        seen.add(path)
        found.append(_structure(path, _folder_for_listed(path)))
    return found


def find_structures(source: str) -> List[Structure]:
    """The structure files under a folder, or those a list file names."""
    if os.path.isdir(source):
        return _from_folder(source)
    if not os.path.isfile(source):
        raise FileNotFoundError(f"no folder or list file {source!r}")
    return _from_list(source)


def group_structures(structures: List[Structure], size: int, megabytes: float) -> List[List[Structure]]:
    """Consecutive structures taken together until a group holds `size` of
    them or `megabytes` of structure text; a larger file is a group alone."""
    groups, current, held = [], [], 0.0
    for structure in sorted(structures, key=lambda s: s.folder):
        if current and (len(current) >= size or held + structure.megabytes > megabytes):
            groups.append(current)
            current, held = [], 0.0
        current.append(structure)
        held += structure.megabytes
    if current:
        groups.append(current)
    return groups


def set_file(groups: str) -> str:
    """The file of the whole set's groups in the folder GROUPS."""
    return os.path.join(groups, "groups.json")


def group_file(groups: str, group: str) -> str:
    """The file of one group's structures: its job's input."""
    return os.path.join(groups, group + ".json")


def died_note(group: str) -> str:
    """The note a job leaves beside its group's file GROUP when the group's
    tracefit process died."""
    return os.path.splitext(group)[0] + ".died"


def give_back(group: str) -> bool:
    """Writes the file GROUP anew when its job left the note of a died
    tracefit process, and takes the note away: Snakemake, finding the job's
    input changed (its time, and its text, which Snakemake also compares)
    since the group's tables, fits the group again on the next run instead
    of keeping rows of a dead process as done. True for such a group."""
    note = died_note(group)
    if not os.path.exists(note):
        return False
    with open(group, encoding="utf-8") as listing:
        content = json.load(listing)
    content["handed_back"] += 1
    _write_json(group, content)
    # Newer than the tables, even where file times count whole seconds.
    tables = [os.path.splitext(group)[0] + f".{kind}.tsv" for kind in ("summary", "segments")]
    newest = max([time.time()] + [os.stat(table).st_mtime + 1 for table in tables if os.path.exists(table)])
    os.utime(group, (newest, newest))
    os.remove(note)
    return True


def _write_json(path: str, value) -> None:
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8") as out:
        json.dump(value, out)
    os.replace(partial, path)


def _as_json(group: List[Structure]):
    return [list(structure) for structure in group]


def save_set(groups: str, planned: List[List[Structure]]) -> None:
    """Writes the set's groups as planned, for the jobs of a cluster run to
    read back, and each group's own file, which its job reads: a path
    travels as JSON text, which no character of it can cut. A group's file
    is written again only when the group changed, so that its time tells
    Snakemake which groups to fit again."""
    whole = set_file(groups)
    before = load_set(whole) if os.path.exists(whole) else []
    for number, group in enumerate(planned, 1):
        path = group_file(groups, f"{number:05d}")
        if number > len(before) or before[number - 1] != group or not os.path.exists(path):
            _write_json(path, {"structures": _as_json(group), "handed_back": 0})
    _write_json(whole, [_as_json(group) for group in planned])


def load_group(path: str) -> List[Structure]:
    with open(path, encoding="utf-8") as listing:
        return [Structure(*entry) for entry in json.load(listing)["structures"]]


def load_set(path: str) -> List[List[Structure]]:
    with open(path, encoding="utf-8") as listing:
        return [[Structure(*entry) for entry in group] for group in json.load(listing)]
