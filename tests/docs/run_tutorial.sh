#!/bin/sh
# Runs the shell blocks of a guide (docs/tutorial.md) as a reader would type
# them, in one shell in a scratch directory, with the built zelbaros first on
# PATH, and checks what the guide says they print.
#
# Usage: run_tutorial.sh ZELBAROS [GUIDE.md]
#
# - Every block fenced with ```sh runs, in order, in one `sh -eu` session (a
#   `cd` carries over), so any command that fails ends the test. A command
#   that is meant to fail is written `command || echo "exit status $?"`.
# - A ```text block that follows a ```sh block (with only blank lines between)
#   is what that block prints, or an excerpt of it: each of its lines must
#   appear in the block's output, in the same order; a line "..." stands for
#   lines left out. Trailing blanks are ignored on both sides.
# - The whole session is bounded by a time limit; the scratch directory is
#   removed on every ending.
set -u
prog=${1:?usage: run_tutorial.sh ZELBAROS [GUIDE.md]}
guide=${2:-$(dirname "$0")/../../docs/tutorial.md}
limit=${TUTORIAL_TIME_LIMIT:-300}

[ -x "$prog" ] || { echo "run_tutorial: '$prog' is not an executable"; exit 1; }
[ -f "$guide" ] || { echo "run_tutorial: no guide '$guide'"; exit 1; }
prog=$(realpath "$prog")
guide=$(realpath "$guide")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' INT TERM
mkdir "$scratch/bin" "$scratch/work"
ln -s "$prog" "$scratch/bin/zelbaros"

# 1. Split the guide: the session script (each block opened by a marker line
# on standard output) and one file of expected lines per block that has them.
awk -v dir="$scratch" '
  function flush_expect() { if (exp_file != "") close(exp_file); exp_file = "" }
  /^```/ {
    if (mode == "") {
      info = substr($0, 4); sub(/[ \t]+$/, "", info)
      if (info == "sh") {
        n++; mode = "sh"
        printf "printf \"\\n@@block %d@@\\n\"\n", n > (dir "/session.sh")
        next
      }
      if (info == "text" && last_sh == n && n > 0 && !expected[n]) {
        mode = "text"; expected[n] = 1
        exp_file = dir "/expect." n
        printf "" > exp_file
        next
      }
      mode = "other"; last_sh = -1
      next
    }
    if (mode == "sh") last_sh = n
    else { last_sh = -1; flush_expect() }
    mode = ""
    next
  }
  mode == "sh" { print > (dir "/session.sh"); next }
  mode == "text" { print > exp_file; next }
  mode == "" && !/^[ \t]*$/ { last_sh = -1 }
  END {
    if (mode != "") { print "run_tutorial: a block is not closed" > "/dev/stderr"; exit 1 }
    print n > (dir "/count")
  }
' "$guide" || exit 1
blocks=$(cat "$scratch/count")
[ "$blocks" -gt 0 ] || { echo "run_tutorial: no \`\`\`sh blocks in $guide"; exit 1; }

# 2. The session, bounded in time.
status=0
(cd "$scratch/work" && PATH="$scratch/bin:$PATH" timeout -k 10 "$limit" sh -eu "$scratch/session.sh") \
  </dev/null >"$scratch/output" 2>&1 || status=$?

# The output of block k: the lines after its marker up to the next marker.
block_output() {
  awk -v k="$1" '
    /^@@block [0-9]+@@$/ { inside = ($0 == "@@block " k "@@"); next }
    inside { sub(/[ \t]+$/, ""); print }
  ' "$scratch/output"
}

last=$(grep -c '^@@block [0-9]*@@$' "$scratch/output")
if [ "$status" -ne 0 ]; then
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "run_tutorial: the session did not end within $limit s (block $last of $blocks)"
  else
    echo "run_tutorial: block $last of $blocks failed (exit status $status); its output:"
  fi
  block_output "$last" | tail -n 20
  exit 1
fi

# 3. What each block prints, against what the guide says it prints.
fail=0
k=1
while [ "$k" -le "$blocks" ]; do
  if [ -f "$scratch/expect.$k" ]; then
    block_output "$k" >"$scratch/got.$k"
    if ! awk '
      NR == FNR { sub(/[ \t]+$/, ""); if ($0 != "...") want[++w] = $0; next }
      { sub(/[ \t]+$/, ""); if (i < w && $0 == want[i + 1]) i++ }
      END {
        if (i < w) { print "  not printed (in this order): " want[i + 1]; exit 1 }
      }
    ' "$scratch/expect.$k" "$scratch/got.$k"; then
      echo "run_tutorial: block $k prints otherwise than the guide says; it printed:"
      tail -n 20 "$scratch/got.$k"
      fail=1
    fi
  fi
  k=$((k + 1))
done
[ "$fail" -eq 0 ] && echo "run_tutorial: all $blocks blocks of $(basename "$guide") ran as written"
exit "$fail"
