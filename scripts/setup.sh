#!/bin/sh
# Installs the Debian packages that tracefit needs and that are missing (its
# Python module, its package build and the trajectory example among them), and
# the JavaScript packages pinned in package-lock.json (the 3D viewer built
# into the HTML report, and the browser driver of its tests) when
# node_modules does not match the lock file. With --tests, also what the
# test suite needs. Does nothing when all is there.
set -eu
cd "$(dirname "$0")/.."

packages="g++ cmake make libboost-dev libboost-program-options-dev
  libboost-filesystem-dev libboost-iostreams-dev zlib1g-dev gemmi-dev tao-pegtl-dev
  nlohmann-json3-dev libarchive-dev pybind11-dev python3-dev python3-numpy python3-mdanalysis
  python3-matplotlib python3-setuptools python3-wheel python3-venv python3-pip"
# Node.js and npm install the JavaScript packages. A Node.js that brings its
# own npm (as some distributions of it do) is taken as it is.
command -v npm >/dev/null 2>&1 || packages="$packages nodejs npm"
if [ "${1:-}" = "--tests" ]; then
  packages="$packages libgtest-dev libbenchmark-dev python3-gemmi python3-biopython
    pymol clang libclang-rt-dev python3-jsonschema snakemake chromium
    python3-pytest clang-format slurmctld slurmd slurm-client munge mypy jupyter-nbconvert
    python3-ipykernel"
fi

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # Another installation may hold the package manager's lock (an unattended
  # upgrade, a second set-up running beside this one): wait for it.
  lock="-o DPkg::Lock::Timeout=600"
  # shellcheck disable=SC2086
  $sudo apt-get $lock update -qq
  # shellcheck disable=SC2086
  $sudo apt-get $lock install -y -qq --no-install-recommends $missing
fi

# A copy of the lock file in node_modules marks an installation of exactly
# the pinned packages. playwright-core brings no browser of its own: the
# tests drive Debian's chromium.
stamp=node_modules/.tracefit-package-lock.json
if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
  echo "Installing the JavaScript packages of package-lock.json"
  npm ci --ignore-scripts --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
