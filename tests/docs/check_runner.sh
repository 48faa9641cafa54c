#!/bin/sh
# The guide runner against small guides: one that runs as written, and one
# for each fault it must report (a stated result not printed, lines in
# another order, a failing command, a command that does not end).
# Usage: check_runner.sh ZELBAROS
set -u
prog=$1
here=$(dirname "$0")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
trap 'exit 1' INT TERM
fail=0
# guide | expected exit status | text the runner must print
while IFS='|' read -r guide want text; do
  TUTORIAL_TIME_LIMIT=3 "$here/run_tutorial.sh" "$prog" "$here/fixtures/$guide" >"$out" 2>&1
  got=$?
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" "$out"; then
    echo "check_runner: $guide: exit status $got (expected $want), output:"
    cat "$out"
    fail=1
  fi
done <<'TABLE'
runs.md|0|all 2 blocks of runs.md ran as written
wrong_output.md|1|not printed (in this order): exit status 0
wrong_order.md|1|not printed (in this order): one
failing_command.md|1|block 1 of 1 failed
unbounded.md|1|did not end within 3 s
TABLE
[ "$fail" -eq 0 ] && echo "check_runner: every guide judged as expected"
exit "$fail"
