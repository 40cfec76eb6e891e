"""The build of the Python package tracefit (see pyproject.toml): the
project's CMake builds the extension module tracefit._tracefit in a folder
of its own, which setuptools packs beside the pure-Python files of
python/tracefit.

CMAKE_BUILD_PARALLEL_LEVEL sets the compile jobs (2 by default); CMAKE_ARGS
adds options to the configuration.
"""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    """The version that CMakeLists.txt gives the project."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(tracefit VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    """Configures and builds the extension's target in Release, without the
    tests, for the interpreter that runs the build."""

    def build_extension(self, ext):
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        folder = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(folder), "-DCMAKE_BUILD_TYPE=Release",
                     "-DTRACEFIT_TESTS=OFF", f"-DPython3_EXECUTABLE={sys.executable}",
                     *shlex.split(os.environ.get("CMAKE_ARGS", ""))]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(["cmake", "--build", str(folder), "--target", "tracefit_python",
                        "--parallel", jobs], check=True)
        built = sorted((folder / "python" / "tracefit").glob("_tracefit*.so"))
        if not built:
            sys.exit(f"the build left no extension module in {folder / 'python' / 'tracefit'}")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=project_version(),
    ext_modules=[CMakeExtension("tracefit._tracefit")],
    cmdclass={"build_ext": CMakeBuild},
    # Apart from build/, where the developer's CMake build usually is.
    options={"build": {"build_base": "build-python"}},
)
