#!/usr/bin/env python3
"""The Newton bearing search against the standard one on every validation row.

Every row of the two published tables (the cases of validate.py) is run twice
by the built program, once as it is and once with --search newton. Where the
standard search finishes, the Newton search must finish too and agree within
TOL_EPS in eccentricity ratio, TOL_ATT degrees in attitude angle and RTOL of
the case in both reactions (read from .EPK and .REA).

    newton.py --zelbaros build/zelbaros            print the comparison
    newton.py --zelbaros build/zelbaros --check    same, exit 1 on a disagreement

Standard library only.
"""

import argparse
import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # leave no cache in the source tree

import outputs  # noqa: E402
import validate  # noqa: E402

TOL_EPS = 0.001   # eccentricity ratio
TOL_ATT = 0.1     # attitude angle [deg]
RTOL = 1.0e-3     # relative tolerance of the reactions: the .DOK of every row
ATOL = 1.0        # absolute tolerance of the reactions [N], likewise


def read_rea(path):
    """[(QX, QY)] per support from a .REA file (heading and column heading first)."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    out = []
    for n, line in enumerate(lines[outputs.HEADING:], outputs.HEADING + 1):
        if not line.strip():
            continue
        fields = line.split()
        if len(fields) != 2 or "*" in line:
            raise ValueError("%s:%d: not a reaction record: %r" % (path, n, line))
        out.append((float(fields[0]), float(fields[1])))
    return out


def run_once(zelbaros, workdir, search):
    """Runs the case in workdir; returns (status, seconds, {eps, gam, rea} or None)."""
    args = [zelbaros, "-C", workdir] + (["--search", "newton"] if search == "newton" else [])
    t0 = time.monotonic()
    proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    seconds = time.monotonic() - t0
    if proc.returncode != 0:
        return proc.returncode, seconds, None
    wyn = os.path.join(workdir, "WYN", validate.CASE)
    epk = outputs.read_epk(wyn + ".EPK")
    return 0, seconds, {"epk": epk, "rea": read_rea(wyn + ".REA")}


def one(zelbaros, scratch, job):
    key, LD, S, segs, opts = job
    out = {}
    for search in ("standard", "newton"):
        d = os.path.join(scratch, "_".join(str(k) for k in key) + "_" + search)
        validate.write_case(d, LD, S, segs, **opts)
        out[search] = run_once(zelbaros, d, search)
    return key, LD, S, out


def compare(key, res):
    """Differences of one row, and its failures."""
    failures = []
    st, sn = res["standard"], res["newton"]
    if st[0] != 0:
        return None, failures  # the standard search does not finish: nothing to agree with
    if sn[0] != 0:
        failures.append("%s: the Newton search ended with status %d" % (key, sn[0]))
        return None, failures
    de = da = dr = 0.0
    for (es, gs), (en, gn) in zip(st[2]["epk"], sn[2]["epk"]):
        de = max(de, abs(en - es))
        da = max(da, abs((gn - gs + 180.0) % 360.0 - 180.0))
    for qs, qn in zip(st[2]["rea"], sn[2]["rea"]):
        for a, b in zip(qs, qn):
            dr = max(dr, abs(b - a) / (abs(RTOL * a) + ATOL))
    if de > TOL_EPS:
        failures.append("%s: eccentricity differs by %.5f" % (key, de))
    if da > TOL_ATT:
        failures.append("%s: attitude differs by %.3f deg" % (key, da))
    if dr > 1.0:
        failures.append("%s: a reaction differs by %.2f times its tolerance" % (key, dr))
    return (de, da, dr), failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--zelbaros", required=True, help="the built program")
    ap.add_argument("--check", action="store_true", help="exit 1 on a disagreement")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    args = ap.parse_args()
    zelbaros = os.path.abspath(args.zelbaros)
    jobs = validate.row_jobs()
    failures = []
    rows = []
    with tempfile.TemporaryDirectory(prefix="zelbaros-newton-") as scratch:
        try:
            with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
                results = list(pool.map(lambda j: one(zelbaros, scratch, j), jobs))
        except (RuntimeError, ValueError, OSError, subprocess.TimeoutExpired) as e:
            print("newton: %s" % e, file=sys.stderr)
            return 2
    t_std = t_new = 0.0
    print("row                  S     standard  newton   d eps     d att [deg]  d reaction [tol]")
    for key, LD, S, res in results:
        diffs, fails = compare(key, res)
        failures += fails
        t_std += res["standard"][1]
        t_new += res["newton"][1]
        name = "%s %d L/D=%g" % (key[0], key[1], LD)
        if diffs is None:
            print("%-18s %7g  %8d  %6d" % (name, S, res["standard"][0], res["newton"][0]))
        else:
            print("%-18s %7g  %8d  %6d   %.5f   %.4f       %.3f"
                  % (name, S, 0, 0, diffs[0], diffs[1], diffs[2]))
        rows.append((key, diffs))
    print()
    print("%d rows; whole-process time of all runs: standard %.2f s, newton %.2f s"
          % (len(results), t_std, t_new))
    if failures:
        print("\nDISAGREEMENTS:")
        for f in failures:
            print("  " + f)
        return 1 if args.check else 0
    print("every row where the standard search finishes: the Newton search finishes and agrees"
          " (eps %g, attitude %g deg, reactions RTOL)" % (TOL_EPS, TOL_ATT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
