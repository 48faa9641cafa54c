#!/bin/sh
# Regenerates the expected copies of every example case (or of the cases
# named) from the built program. Read every change with `git diff` before
# committing it. Usage: regen.sh ZELBAROS EXAMPLES_DIR [CASE...]
set -eu
prog=$(realpath "$1")
examples=$2
shift 2
cases=${*:-$(cd "$examples" && ls -d */ | tr -d /)}
for name in $cases; do
  case_dir="$examples/$name"
  [ -d "$case_dir/DAN" ] || continue
  work=$(mktemp -d)
  mkdir -p "$work/WYN"
  cp -R "$case_dir/DAN" "$work/DAN"
  args=""
  [ -f "$case_dir/args" ] && args=$(cat "$case_dir/args")
  set +e
  # shellcheck disable=SC2086
  (cd "$work" && "$prog" $args >console.txt 2>/dev/null)
  status=$?
  set -e
  # The wall time of a study's console is kept as a mark (run_examples.sh).
  if [ -f "$case_dir/args" ]; then
    sed -E 's/[0-9]+\.[0-9]+ s on ([0-9]+) threads/S s on \1 threads/' "$work/console.txt" >"$work/console.masked"
    mv "$work/console.masked" "$work/console.txt"
  fi
  rm -rf "$case_dir/expected"
  mkdir -p "$case_dir/expected/WYN"
  cp "$work"/WYN/* "$case_dir/expected/WYN/" 2>/dev/null || true
  cp "$work/console.txt" "$case_dir/expected/console.txt"
  echo "$status" >"$case_dir/expected/status"
  rm -rf "$work"
  echo "$name: exit status $status"
done
