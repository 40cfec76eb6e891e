"""The trajectory example on the first frames of ../shared/md."""

import importlib.util
import os
import subprocess
import sys

import pytest

from conftest import PROJECT, shared_folder


def test_example_plots_the_frames_of_a_trajectory(tmp_path):
    md = shared_folder("md")
    for module in ("MDAnalysis", "matplotlib"):
        # Looked up, not imported: the example imports them itself.
        if importlib.util.find_spec(module) is None:
            pytest.skip(f"{module} is not installed")
    plot = tmp_path / "adk.png"
    run = subprocess.run(
        [sys.executable, str(PROJECT / "examples" / "trajectory-segments.py"),
         str(md / "adk.psf"), str(md / "adk_dims.dcd"), "--frames", "3", "--output", str(plot)],
        capture_output=True, text=True, env=dict(os.environ), check=False)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert [line.split(":")[0] for line in lines[:3]] == ["frame 0", "frame 1", "frame 2"]
    assert lines[3] == f"wrote {plot}"
    with open(plot, "rb") as image:
        assert image.read(8) == b"\x89PNG\r\n\x1a\n"
