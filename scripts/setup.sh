#!/bin/sh
# Installs what the build needs when it is missing (Debian/Ubuntu): a C++20
# compiler, CMake, GoogleTest and Google Benchmark; for the tests, Python
# with jsonschema and Chromium. A no-op when all is there.
set -eu
need=""
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
[ -f /usr/include/gtest/gtest.h ] || need="$need libgtest-dev"
[ -f /usr/include/benchmark/benchmark.h ] || need="$need libbenchmark-dev"
[ -f /usr/include/nlohmann/json.hpp ] || need="$need nlohmann-json3-dev"
# Rotor dynamics: dense and sparse linear algebra.
[ -f /usr/include/eigen3/Eigen/Dense ] || need="$need libeigen3-dev"
command -v python3 >/dev/null 2>&1 || need="$need python3"
# The tests of --report: the schema check and the page in a real browser.
python3 -c "import jsonschema" >/dev/null 2>&1 || need="$need python3-jsonschema"
command -v chromium >/dev/null 2>&1 || need="$need chromium"
# A second compiler, and libFuzzer's runtime for `make fuzz`.
command -v clang++ >/dev/null 2>&1 || need="$need clang"
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need="$need libclang-rt-14-dev"
# The cluster tests start a one-node Slurm cluster of their own.
for t in munged slurmctld slurmd; do
  command -v $t >/dev/null 2>&1 || [ -x /usr/sbin/$t ] || need="$need $([ $t = munged ] && echo munge || echo $t)"
done
command -v sbatch >/dev/null 2>&1 || need="$need slurm-client"
[ -z "$need" ] && exit 0
echo "setup: installing$need"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $need
