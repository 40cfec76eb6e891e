"""The example notebook, executed headless as a reader would run it: every
cell without error, the report of the fit inline in the saved page and, with
../shared/md, the plot of the trajectory."""

import html
import importlib.util
import os
import pathlib
import re
import subprocess
import sys

import pytest

import tracefit
from conftest import PROJECT


def test_example_notebook_runs_and_shows_the_report(tmp_path):
    # Looked up, not imported: the notebook's kernel imports them itself.
    for module in ("nbconvert", "ipykernel", "gemmi", "matplotlib"):
        if importlib.util.find_spec(module) is None:
            pytest.skip(f"{module} is not installed")
    # The kernel finds the package where this interpreter found it.
    package = str(pathlib.Path(tracefit.__file__).resolve().parent.parent)
    environment = {**os.environ, "PYTHONPATH": package}
    run = subprocess.run(
        [sys.executable, "-m", "nbconvert", "--to", "html", "--execute",
         "--ExecutePreprocessor.timeout=600", "--output-dir", str(tmp_path),
         str(PROJECT / "examples" / "tracefit.ipynb")],
        capture_output=True, text=True, env=environment, check=False)
    assert run.returncode == 0, run.stderr[-3000:]
    page = (tmp_path / "tracefit.html").read_text(encoding="utf-8")
    assert "Traceback" not in page
    frames = re.findall(r'<iframe [^>]*srcdoc="([^"]*)"', page)
    assert len(frames) == 1
    report = html.unescape(frames[0])
    assert report.startswith("<!DOCTYPE html>")
    assert '<script type="application/json" id="tracefit-data">' in report
    assert "<title>tracefit: 5eep</title>" in report
    outside = page.replace(frames[0], "")
    images = outside.count("<img src=\"data:image/png;base64")
    # The notebook looks for the trajectory beside the project, wherever the
    # tests take their data from.
    if (PROJECT.parent / "shared" / "md" / "adk.psf").is_file() and importlib.util.find_spec("MDAnalysis"):
        assert images == 1
    else:
        assert images == 0 and "the trajectory is left out" in outside
