#!/bin/sh
# Seed corpora of the fuzz targets, made from the example cases: every data
# file for the reader, every case (its files joined by 0x1E) for the case
# reader, and the record layouts of the program's sources for the writer.
# Usage: make_seeds.sh SOURCE_DIR OUT_DIR [ZELBAROS]
set -eu
src=$1
out=$2
mkdir -p "$out/read" "$out/case" "$out/write"
n=0
for f in "$src"/examples/*/DAN/*; do
  n=$((n + 1))
  { printf '\377'; cat "$f"; } >"$out/read/seed$n"
done
for c in "$src"/examples/*/DAN; do
  name=$(sed -n 10p "$c/AANAZWA" | cut -c1-8)
  seed="$out/case/$(basename "$(dirname "$c")")"
  : >"$seed"
  for ext in WIR DOK EPP GAF II1 II2 II3 II4 II5 II6 II7 II8 II9 OLE TAR; do
    [ "$ext" = WIR ] || printf '\036' >>"$seed"
    [ -f "$c/$name.$ext" ] && cat "$c/$name.$ext" >>"$seed"
  done
done
n=0
grep -ho 'R"[A-Z]*(.*)[A-Z]*"' "$src"/driver/*.cpp | sed -E 's/^R"[A-Z]*\(//; s/\)[A-Z]*"$//' |
  while IFS= read -r layout; do
    n=$((n + 1))
    printf '%s' "$layout" >"$out/write/seed$n"
  done
# Job directories of the examples as the program writes them (when it is
# given): the number of supports, then manifest.json and each part, joined
# by 0x1E.
zelbaros=${3:-}
[ -n "$zelbaros" ] || exit 0
mkdir -p "$out/jobdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ex in demo three_supports; do
  cp -r "$src/examples/$ex" "$work/$ex"
  rm -rf "$work/$ex/WYN"
done
"$zelbaros" sweep -C "$work/demo" --speed 200,1000,2750 --chunk 2 --slurm "$work/sweep" >/dev/null
"$zelbaros" batch --slurm "$work/batch" -- "$work/demo" "$work/three_supports" >/dev/null
for job in sweep batch; do
  "$zelbaros" "$job" --tasks all "$work/$job" >/dev/null 2>&1
  seed="$out/jobdir/$job"
  printf '\002' >"$seed"
  cat "$work/$job/manifest.json" >>"$seed"
  for part in "$work/$job"/parts/task-*.json; do
    printf '\036' >>"$seed"
    cat "$part" >>"$seed"
  done
done
