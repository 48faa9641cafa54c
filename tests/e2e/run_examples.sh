#!/bin/sh
# End-to-end check: runs the built program on every case in the examples
# folder, each in a scratch copy, and compares every file of WYN/, the console
# and the exit status byte for byte with the expected copies beside the case
# (examples/<case>/expected/). Usage: run_examples.sh ZELBAROS EXAMPLES_DIR
set -u
prog=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0
count=0
for case_dir in "$examples"/*/; do
  name=$(basename "$case_dir")
  [ -d "$case_dir/DAN" ] || continue
  [ -d "$case_dir/expected" ] || { echo "$name: no expected copies"; fail=1; continue; }
  count=$((count + 1))
  work="$scratch/$name"
  mkdir -p "$work/WYN"
  cp -R "$case_dir/DAN" "$work/DAN"
  args=""
  [ -f "$case_dir/args" ] && args=$(cat "$case_dir/args")
  # shellcheck disable=SC2086
  (cd "$work" && "$prog" $args >console.txt 2>stderr.txt)
  status=$?
  exp="$case_dir/expected"
  # A study's console ends its count of the work with the wall time it took:
  # that time is the one figure that may differ, so it is compared as a mark.
  if [ -f "$case_dir/args" ]; then
    for f in "$work/console.txt"; do
      sed -E 's/[0-9]+\.[0-9]+ s on ([0-9]+) threads/S s on \1 threads/' "$f" >"$f.masked" && mv "$f.masked" "$f"
    done
  fi
  if [ "$status" != "$(cat "$exp/status")" ]; then
    echo "$name: exit status $status, expected $(cat "$exp/status")"
    fail=1
  fi
  if ! cmp -s "$work/console.txt" "$exp/console.txt"; then
    echo "$name: console differs"
    diff "$exp/console.txt" "$work/console.txt" | head -20
    fail=1
  fi
  for f in "$exp"/WYN/*; do
    b=$(basename "$f")
    if ! cmp -s "$f" "$work/WYN/$b"; then
      echo "$name: WYN/$b differs"
      diff "$f" "$work/WYN/$b" | head -20
      fail=1
    fi
  done
  for f in "$work"/WYN/*; do
    b=$(basename "$f")
    [ -f "$exp/WYN/$b" ] || { echo "$name: unexpected WYN/$b"; fail=1; }
  done
done
[ "$count" -gt 0 ] || { echo "no example cases found"; exit 1; }
[ "$fail" -eq 0 ] && echo "all $count example cases match"
exit $fail
