#!/bin/sh
# The library example on a copy of the demo case: it prints both journals with
# the numbers of the demo's reports and writes no file.
# Usage: run_example.sh PRINT_JOURNALS DEMO_DIR
set -eu
prog=$1
demo=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$demo/DAN" "$scratch/DAN"
out=$("$prog" "$scratch")
echo "$out"
[ ! -e "$scratch/WYN" ] || { echo "the example wrote into WYN/"; exit 1; }
[ "$(find "$scratch" -type f | wc -l)" -eq "$(find "$demo/DAN" -type f | wc -l)" ] ||
  { echo "the example wrote a file"; exit 1; }
# The demo's final positions, as .EPK prints them (EPS to 5 decimals, GAM to 3).
for s in 1 2; do
  line=$(sed -n "$((9 + s))p" "$demo/expected/WYN/PRZYKLAD.EPK")
  eps=$(echo "$line" | awk '{print $1}')
  echo "$out" | awk -v s="$s" -v e="$eps" '$1 == s { if (sprintf("%.5f", $2) != e) exit 1; found = 1 } END { exit !found }' ||
    { echo "support $s: eccentricity differs from the reports ($eps)"; exit 1; }
done
# The passes of the global loop, as the map's last ITERG gives them.
iterg=$(grep 'ITERG=' "$demo/expected/WYN/PRZYKLAD.SLD" | tail -1 | awk '{print $2}')
echo "$out" | head -1 | grep -q ", $iterg passes\$" ||
  { echo "the passes differ from the map's ITERG = $iterg"; exit 1; }
echo "example ok"
