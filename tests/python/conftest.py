"""Where the tests find the command line and the structure files.

The CTest registration sets TRACEFIT_BINARY (the program built beside the
module), PYTHONPATH (the folder of the module) and TRACEFIT_DATA_DIR; the
data folders are ../shared next to the project unless it says otherwise,
and tests that read them skip without them.
The project's own files (the bundled example, the test fixtures) stand in
for them wherever a checkout alone shows what a test checks.
"""

import json
import os
import pathlib
import subprocess

import pytest

PROJECT = pathlib.Path(__file__).resolve().parents[2]
# The build names the data folder (TRACEFIT_DATA_DIR, its configure option);
# the other shared folders lie beside it.
SHARED = pathlib.Path(os.environ.get("TRACEFIT_DATA_DIR", PROJECT.parent / "shared" / "data")).parent


def shared_folder(name):
    folder = SHARED / name
    if not folder.is_dir():
        pytest.skip(f"{folder} is absent")
    return folder


def structure_file(folder, name):
    """A file of ../shared/FOLDER ("data", "mmcif"; the test skips without
    it), or, for the folder "project", NAME taken from the project's."""
    return PROJECT / name if folder == "project" else shared_folder(folder) / name


def binary():
    path = os.environ.get("TRACEFIT_BINARY")
    if not path:
        pytest.skip("TRACEFIT_BINARY names no program")
    return path


def run_tool(path, folder, *options):
    """The command line's run on the file: (exit status, console text, the
    parsed NAME.json or None)."""
    run = subprocess.run(
        [binary(), "--pdbfile", str(path), *options, "--outputs", "json", "--outdir", str(folder)],
        capture_output=True, text=True, cwd=folder, check=False)
    written = [name for name in os.listdir(folder) if name.endswith(".json")]
    result = None
    if written:
        with open(os.path.join(folder, written[0]), encoding="utf-8") as file:
            result = json.load(file)
    return run.returncode, run.stdout, result


def without_times(document):
    """The document with every cpu_seconds (which changes from run to run)
    set to 0."""
    if isinstance(document, dict):
        return {key: 0 if key == "cpu_seconds" else without_times(value)
                for key, value in document.items()}
    if isinstance(document, list):
        return [without_times(value) for value in document]
    return document
