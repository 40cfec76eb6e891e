"""The package as people install it: pip into a scratch virtual environment
from a clean copy of the source, and `cmake --install` of the build into a
scratch prefix. Each is imported from a folder of its own and fits as the
command line does. The pip installation builds the whole project once."""

import importlib.util
import json
import os
import pathlib
import shutil
import subprocess

import pytest

from conftest import PROJECT, binary, without_times

EXAMPLE = PROJECT / "examples" / "5eep.pdb.gz"
TYPED_SCRIPT = PROJECT / "tests" / "python" / "typed_usage.py"

# What a checkout holds beyond the source: build folders, installed
# JavaScript packages, caches.
NOT_SOURCE = shutil.ignore_patterns(".git", "build*", "node_modules", "__pycache__", "*.egg-info",
                                    "output", "experiments", ".snakemake")

PROBE = """import json, sys
import tracefit
result = tracefit.fit_file(sys.argv[1])
print(json.dumps({"file": tracefit.__file__, "version": tracefit.__version__,
                  "document": result.to_dict()}))
"""


def environment(**settings):
    """This environment without the build tree's package on the path."""
    kept = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    return {**kept, **settings}


def probe(python, folder, settings):
    """Imports tracefit with the interpreter from the folder and fits the
    example: where the package was found, its version and the document."""
    folder.mkdir()
    script = folder / "probe.py"
    script.write_text(PROBE, encoding="utf-8")
    run = subprocess.run([str(python), str(script), str(EXAMPLE)], cwd=folder, env=settings,
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout)


def json_of_the_command(command, folder):
    folder.mkdir()
    run = subprocess.run([str(command), "--pdbfile", str(EXAMPLE), "--maxdegree", "3", "--outputs",
                          "json", "--outdir", str(folder)], capture_output=True, text=True,
                         check=False)
    assert run.returncode == 0, run.stdout
    # Named after the path as given, which may hold a dotted folder.
    [result] = folder.glob("*.json")
    return json.loads(result.read_text(encoding="utf-8"))


def version_of_the_command(command):
    run = subprocess.run([str(command), "--version"], capture_output=True, text=True, check=True)
    return run.stdout.removeprefix("tracefit ").rstrip("\n")


def package_files(folder):
    """The package's files beside its extension module and byte code."""
    return {path.name for path in folder.iterdir()
            if not path.name.startswith("_tracefit") and path.name != "__pycache__"}


def test_pip_installs_a_working_package_from_a_clean_copy(tmp_path):
    if shutil.which("cmake") is None:
        pytest.skip("cmake is not installed")
    for module in ("ensurepip", "setuptools", "wheel", "pip"):
        # Debian's python3-venv brings ensurepip, without which no virtual
        # environment gets a pip.
        if importlib.util.find_spec(module) is None:
            pytest.skip(f"{module} is not installed")
    source = tmp_path / "source"
    shutil.copytree(PROJECT, source, ignore=NOT_SOURCE, symlinks=True)
    venv = tmp_path / "venv"
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = venv / "bin" / "python"
    # No package index is reachable: everything the build needs is Debian's.
    install = subprocess.run(
        [str(python), "-m", "pip", "install", "--no-build-isolation", "--no-index", str(source)],
        cwd=tmp_path, env=environment(CMAKE_BUILD_PARALLEL_LEVEL="2"), capture_output=True,
        text=True, check=False)
    assert install.returncode == 0, install.stdout[-4000:] + install.stderr[-4000:]

    found = probe(python, tmp_path / "elsewhere", environment())
    package = pathlib.Path(found["file"]).parent
    assert package.is_relative_to(venv)
    assert package_files(package) == {"__init__.py", "__init__.pyi", "py.typed"}
    assert found["version"] == version_of_the_command(binary())
    expected = json_of_the_command(binary(), tmp_path / "command")
    assert without_times(found["document"]) == without_times(expected)

    # Typed code checks against the installed stubs.
    if subprocess.run(["/usr/bin/python3", "-c", "import mypy"], check=False).returncode:
        return
    check = subprocess.run(
        ["/usr/bin/python3", "-m", "mypy", "--strict", "--no-incremental", "--cache-dir",
         str(tmp_path / "mypy"), "--python-executable", str(python), str(TYPED_SCRIPT)],
        cwd=tmp_path, env=environment(), capture_output=True, text=True, check=False)
    assert check.returncode == 0, check.stdout + check.stderr


def test_cmake_install_gives_the_command_the_package_and_the_schema(tmp_path):
    build = os.environ.get("TRACEFIT_BUILD_DIR")
    if not build:
        pytest.skip("TRACEFIT_BUILD_DIR names no build")
    prefix = tmp_path / "prefix"
    run = subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)],
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stdout + run.stderr

    command = prefix / "bin" / "tracefit"
    schema = prefix / "share" / "tracefit" / "tracefit-result.schema.json"
    assert schema.read_bytes() == (PROJECT / "docs" / "tracefit-result.schema.json").read_bytes()
    packages = list(prefix.glob("lib/python3*/dist-packages/tracefit"))
    assert len(packages) == 1
    assert package_files(packages[0]) == {"__init__.py", "__init__.pyi", "py.typed"}

    found = probe("/usr/bin/python3", tmp_path / "elsewhere",
                  environment(PYTHONPATH=str(packages[0].parent)))
    assert pathlib.Path(found["file"]).parent == packages[0]
    assert found["version"] == version_of_the_command(command)
    expected = json_of_the_command(command, tmp_path / "command")
    assert without_times(found["document"]) == without_times(expected)
