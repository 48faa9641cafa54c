#!/bin/sh
# Installs what is missing (Debian/Ubuntu, apt-get; as root or with sudo).
#
#   scripts/setup.sh build   what building the program needs (make demo, make install)
#   scripts/setup.sh test    that and the test tools (make test, make fuzz, make bench)
#   scripts/setup.sh         the same as `test`
#
# A no-op when all is there.
set -eu
what=${1:-test}
case $what in
  build | test) ;;
  *) echo "usage: scripts/setup.sh [build|test]" >&2; exit 64 ;;
esac
need=""
has_header() { [ -f "/usr/include/$1" ]; }

# --- Build needs: a C++20 compiler, CMake and the libraries the program links.
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
command -v make >/dev/null 2>&1 || need="$need make"
has_header nlohmann/json.hpp || need="$need nlohmann-json3-dev"
# Rotor dynamics: dense and sparse linear algebra.
has_header eigen3/Eigen/Dense || need="$need libeigen3-dev"
# --- end of the build needs

if [ "$what" = test ]; then
  # --- Test needs: the test and benchmark frameworks.
  has_header gtest/gtest.h || need="$need libgtest-dev"
  has_header benchmark/benchmark.h || need="$need libbenchmark-dev"
  command -v python3 >/dev/null 2>&1 || need="$need python3"
  # The Python module (python/, pip install --no-build-isolation) and its tests.
  [ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import pybind11" >/dev/null 2>&1 || need="$need python3-pybind11"
  [ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import numpy" >/dev/null 2>&1 || need="$need python3-numpy"
  [ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import pytest" >/dev/null 2>&1 || need="$need python3-pytest"
  [ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import ensurepip, venv" >/dev/null 2>&1 || need="$need python3-venv"
  [ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import setuptools, wheel, pip" >/dev/null 2>&1 ||
    need="$need python3-pip python3-setuptools python3-wheel"
  ls /usr/include/python3*/Python.h >/dev/null 2>&1 || need="$need python3-dev"
  # The tests of --report: the schema check and the page in a real browser.
  python3 -c "import jsonschema" >/dev/null 2>&1 || need="$need python3-jsonschema"
  command -v chromium >/dev/null 2>&1 || need="$need chromium"
  # The page's script checked apart from the page (node --check report/page.js).
  command -v node >/dev/null 2>&1 || need="$need nodejs"
  # A second compiler, and libFuzzer's runtime for `make fuzz`.
  command -v clang++ >/dev/null 2>&1 || need="$need clang"
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    need="$need libclang-rt-14-dev"
  # The cluster tests start a one-node Slurm cluster of their own.
  for t in munged slurmctld slurmd; do
    command -v $t >/dev/null 2>&1 || [ -x /usr/sbin/$t ] || need="$need $([ $t = munged ] && echo munge || echo $t)"
  done
  command -v sbatch >/dev/null 2>&1 || need="$need slurm-client"
fi

[ -z "$need" ] && exit 0
echo "setup: installing$need"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $need
