"""The structures of a set, their result folders and their jobs.

Read by the workflow at every start (and, on a cluster, by every job), so
it only lists folders and reads file sizes.
"""

import json
import os
from typing import List, NamedTuple

SUFFIXES = (".pdb", ".ent", ".cif")
# A tar archive of structure files (as the model databases ship them) is one
# unit of work: the tool reads its members one by one.
ARCHIVE_SUFFIXES = (".tar", ".tar.gz", ".tgz")
# A compressed structure file holds about four times its size of text.
GZIP_FACTOR = 4


class Structure(NamedTuple):
    # The file as the tool is given it.
    path: str
    # Its result folder under the results' structures/ folder: its path from
    # the input folder (or list), so that files of the same name in different
    # folders keep apart.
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
    # A relative path starting with "-" would read as an option.
    return "./" + path if path.startswith("-") else path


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


def _folder_for_listed(path: str, base: str) -> str:
    relative = os.path.relpath(os.path.abspath(path), base)
    if relative != ".." and not relative.startswith(".." + os.sep):
        return relative
    # Outside the list's folder: its whole absolute path, which no other file
    # shares.
    return os.path.join("outside", os.path.abspath(path).lstrip(os.sep))


def _from_list(listing: str) -> List[Structure]:
    base = os.path.dirname(os.path.abspath(listing))
    found, seen = [], set()
    with open(listing, encoding="utf-8") as lines:
        for line in lines:
            entry = line.rstrip("\r\n")
            if not entry.strip() or entry.lstrip().startswith("#"):
                continue
            path = entry if os.path.isabs(entry) else os.path.join(os.path.dirname(listing), entry)
            path = os.path.normpath(path)
            if path in seen:
                continue
            seen.add(path)
            found.append(_structure(path, _folder_for_listed(path, base)))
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


def save_set(path: str, structures: List[Structure]) -> None:
    """Writes the set as found, for the jobs of a cluster run to read back."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8") as listing:
        json.dump([list(structure) for structure in structures], listing)
    os.replace(partial, path)


def load_set(path: str) -> List[Structure]:
    with open(path, encoding="utf-8") as listing:
        return [Structure(*entry) for entry in json.load(listing)]
