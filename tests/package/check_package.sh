#!/bin/sh
# The library as another project gets it:
#  - configured alone without the tests (no GoogleTest, no Google Benchmark);
#  - configured as a subdirectory of another project;
#  - installed into a scratch prefix, whose package files name no path of the
#    build, and used through find_package by tests/package, which runs the
#    demo case in memory.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR CXX_COMPILER [LINKER_FLAGS]
set -eu
build=$1
source=$2
cxx=$3
ldflags=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
quiet() { "$@" >"$scratch/log" 2>&1 || { cat "$scratch/log"; echo "failed: $*"; exit 1; }; }

quiet cmake -S "$source" -B "$scratch/alone" -DCMAKE_CXX_COMPILER="$cxx" -DZELBAROS_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
echo "configured without the tests"
quiet cmake -S "$source/tests/package" -B "$scratch/subdirectory" -DCMAKE_CXX_COMPILER="$cxx" \
  -DZELBAROS_SOURCE="$source"
echo "configured as a subdirectory"

quiet cmake --install "$build" --prefix "$scratch/prefix"
for f in include/zelbaros/zelbaros.hpp include/zelbaros/commands.hpp include/zelbaros/version.hpp; do
  [ -f "$scratch/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
config=$(find "$scratch/prefix" -name zelbarosConfig.cmake)
[ -n "$config" ] || { echo "no zelbarosConfig.cmake installed"; exit 1; }
if grep -rn -e "$source/include" -e "$build/include" -e "$build/generated" "$(dirname "$config")"; then
  echo "the package names the build tree"
  exit 1
fi
echo "installed"

quiet cmake -S "$source/tests/package" -B "$scratch/user" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
quiet cmake --build "$scratch/user"
cp -R "$source/examples/demo/DAN" "$scratch/DAN"
"$scratch/user/uses_zelbaros" "$scratch"
