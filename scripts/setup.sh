#!/bin/sh
# Installs the Debian packages that tracefit needs and that are missing.
# With --tests, also what the test suite needs. Does nothing when all is there.
set -eu

packages="g++ cmake make libboost-dev libboost-program-options-dev
  libboost-filesystem-dev libboost-iostreams-dev zlib1g-dev gemmi-dev tao-pegtl-dev
  nlohmann-json3-dev"
if [ "${1:-}" = "--tests" ]; then
  packages="$packages libgtest-dev libbenchmark-dev python3-gemmi python3-biopython
    pymol clang libclang-rt-dev python3-jsonschema snakemake"
fi

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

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
