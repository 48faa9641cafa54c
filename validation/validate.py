#!/usr/bin/env python3
"""Validation of zelbaros against published finite-bearing tables.

For every row of the two reference tables (tables.py) this script writes a
complete case: one stiff, massless beam element on two identical bearings, the
load placed on the two support nodes, so that each bearing carries exactly the
load of the row; the oil viscosity is chosen so that the bearing's Sommerfeld
number equals the row's S. It runs the built program on every case in a scratch
directory, reads the final positions (.EPK), the film coefficients (.GAB) and
the characteristics (.CHI), turns them into the table's frame and normalisation
and compares.

    validate.py --zelbaros build/zelbaros             print the comparison
    validate.py --zelbaros build/zelbaros --check     same, exit 1 beyond tolerance
    validate.py --zelbaros build/zelbaros --write-docs
        also sweep S, regenerate docs/validation.md and docs/validation_s_eps.svg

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
import svgplot  # noqa: E402
from tables import FULL, GROOVED  # noqa: E402

# Tolerances of the check.
TOL_EPS = 0.01            # eccentricity ratio, absolute
TOL_ATT = 1.0             # attitude angle, degrees
TOL_COEF = 0.06           # coefficient, fraction of the largest table value of its kind
TOL_FI = 0.02             # film force direction against the load direction (.CHI), degrees

# Fixed data of every case. S = (R/C)^2 ETA N / P fixes ETA once the rest is set.
D = 0.1                   # journal diameter [m]
C = 1.0e-4                # radial clearance [m]
OBR = 3000.0              # speed [rev/min]
W = 1000.0                # load on each bearing [N]
CASE = "WALIDACJ"         # case name, 8 characters
LOAD_GAM = 270.0          # direction of the load (downward) in the program's frame [deg]

# Grid, search and solver settings of the bearing data file.
NPTS = 72                 # circumferential divisions of the full film and of each land
NZ = 8                    # axial divisions of the half length
ACC = 1.0e-6
IMAX = 20000
DEPS = 0.05
TOLW = 1.0e-4
ISOM = 300
TOLG = 0.01               # degrees
ITGMAX = 200
RELAX = 1.0
HLIM = 1.0e-9             # [m]: far below any film of the tables
EPS_START = 0.5           # neutral start of every search
GAM_START = 315.0


def viscosity(S, LD):
    """ETA that gives the Sommerfeld number S: S = (R/C)^2 ETA N / P."""
    LB = LD * D
    P = W / (LB * D)
    N = OBR / 60.0
    return S * P / ((0.5 * D / C) ** 2 * N)


def _heading(title):
    lines = [title] + [" "] * 8
    return "\n".join(lines) + "\n"


def write_case(workdir, LD, S, segments, npts=NPTS, nz=NZ, load=(0.0, 1.0), tol=(TOLW, TOLG)):
    """Writes DAN/ of a case and an empty WYN/. segments: list of (FI1, FI2) deg;
    load: load on each bearing along +x and along -y, in units of W; tol: TOLW, TOLG."""
    dan = os.path.join(workdir, "DAN")
    os.makedirs(dan, exist_ok=True)
    os.makedirs(os.path.join(workdir, "WYN"), exist_ok=True)
    ETA = viscosity(S, LD)
    LB = LD * D

    with open(os.path.join(dan, "AANAZWA"), "w") as f:
        f.write(_heading("Walidacja: nazwa przypadku w wierszu 10"))
        f.write(CASE + "\n")

    with open(os.path.join(dan, CASE + ".WIR"), "w") as f:
        f.write(_heading("Walidacja: sztywny, niewazki element na dwoch lozyskach"))
        loads = [(3, -W * load[1]), (7, -W * load[1])]
        if load[0] != 0.0:
            loads += [(1, W * load[0]), (5, W * load[0])]
        f.write(" 1  2  %d  0  0  %.1f\n" % (len(loads), OBR))
        f.write("E RO NU\n")
        f.write(" 2.1E11  0.0  0.3\n")
        f.write("J NW1 NW2 L DZM DWM DZB DWB\n")
        f.write(" 1  1  2  0.5  0.5  0.0  0.5  0.0\n")
        f.write("NKQ QQ: obciazenie w wezlach podpor\n")
        for dof, q in loads:
            f.write(" %d  %.6f\n" % (dof, q))
        f.write("NWP\n")
        f.write(" 1  2\n")

    with open(os.path.join(dan, CASE + ".DOK"), "w") as f:
        f.write(_heading("Walidacja: dokladnosc petli globalnej"))
        f.write(" 1.0  1.E-6  1.E-3  10\n")

    with open(os.path.join(dan, CASE + ".EPP"), "w") as f:
        f.write(_heading("Walidacja: polozenia poczatkowe"))
        f.write(" %.3f  %.3f\n" % (EPS_START, GAM_START))
        f.write(" %.3f  %.3f\n" % (EPS_START, GAM_START))

    fip = "  ".join("%.6f  %.6f" % seg for seg in segments)
    off = "  ".join("0.0  0.0" for _ in segments)
    pts = "  ".join("%d" % npts for _ in segments)
    bearing = (
        _heading("Walidacja: lozysko L/D = %g, S = %g" % (LD, S))
        + " 0.0  0.0  %.12e  %g  %.12e  %g  %d  %g\n"
        % (ETA, D, LB, C, len(segments), HLIM)
        + "FI1 FI2 ... PZ\n-\n"
        + " %s  0.0\n" % fip
        + "OFF\n-\n"
        + " %s\n" % off
        + "NPTS\n-\n"
        + " %s\n" % pts
        + "NZ ACC IMAX DEPS TOLW ISOM TOLG ITGMAX RELAX\n-\n"
        + " %d  %g  %d  %g  %g  %d  %g  %d  %g\n"
        % (nz, ACC, IMAX, DEPS, tol[0], ISOM, tol[1], ITGMAX, RELAX)
        + "Koniec danych\n"
    )
    for s in (1, 2):
        with open(os.path.join(dan, "%s.II%d" % (CASE, s)), "w") as f:
            f.write(bearing)


def full_segments(att):
    """One 360-degree film starting at the line of largest film thickness."""
    return [(90.0 + att, 450.0 + att)]


GROOVED_SEGMENTS = [(10.0, 170.0), (190.0, 350.0)]


def run_case(zelbaros, workdir, LD, S, segments, **opts):
    """Writes and runs one case (options as write_case); returns a dict of
    results in the table frame."""
    write_case(workdir, LD, S, segments, **opts)
    proc = subprocess.run([zelbaros, "-C", workdir], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=600)
    if proc.returncode != 0:
        tail = proc.stdout.decode("latin-1").splitlines()[-8:]
        raise RuntimeError("zelbaros ended with status %d in %s:\n  %s"
                           % (proc.returncode, workdir, "\n  ".join(tail)))
    wyn = os.path.join(workdir, "WYN", CASE)
    epk = outputs.read_epk(wyn + ".EPK")
    gab = outputs.read_gab(wyn + ".GAB")
    chi = outputs.read_chi(wyn + ".CHI")
    if len(epk) != 2 or len(gab) != 2 or len(chi) != 2:
        raise RuntimeError("%s: expected two supports in the result files" % workdir)
    eps, gam = epk[0]
    g11, g12, g21, g22, b11, b12, b21, b22 = gab[0]
    omega = math.pi * OBR / 30.0
    ks = C / W
    bs = C * omega / W
    return {
        "eps": eps,
        "gam": gam,
        "att": gam - LOAD_GAM,
        "fi": chi[0]["FI"],
        "K": {"xx": -g22 * ks, "xy": g21 * ks, "yx": g12 * ks, "yy": -g11 * ks},
        "B": {"xx": -b22 * bs, "xy": b21 * bs, "yx": b12 * bs, "yy": -b11 * bs},
        "same": epk[0] == epk[1] and gab[0] == gab[1],
    }


# --- the rows ---------------------------------------------------------------

def row_jobs(npts=NPTS, nz=NZ, tag="", film_start=None):
    """(key, LD, S, segments, options) of every table row. film_start: attitude
    per full-bearing row that places the film start (default: the table's)."""
    grid = {"npts": npts, "nz": nz}
    jobs = []
    for i, r in enumerate(FULL):
        att = r["att"] if film_start is None else film_start[i]
        jobs.append((("full" + tag, i), r["LD"], r["S"], full_segments(att), grid))
    for i, r in enumerate(GROOVED):
        jobs.append((("groove" + tag, i), 0.5, r["S"], GROOVED_SEGMENTS, grid))
    return jobs


def run_all(zelbaros, jobs, nproc, scratch):
    """Runs every job in its own directory of scratch; returns {key: result}."""
    def one(job):
        key, LD, S, segs, opts = job
        d = os.path.join(scratch, "_".join(str(k) for k in key))
        return key, run_case(zelbaros, d, LD, S, segs, **opts)
    out = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=nproc) as pool:
        for key, res in pool.map(one, jobs):
            out[key] = res
    return out


def check_position(name, r, p, failures):
    """Eccentricity, attitude, the two bearings alike and the force direction
    of one row; returns the eccentricity and attitude differences."""
    de, da = p["eps"] - r["eps"], p["att"] - r["att"]
    if abs(de) > TOL_EPS:
        failures.append("%s: eps %.5f, table %.3f" % (name, p["eps"], r["eps"]))
    if abs(da) > TOL_ATT:
        failures.append("%s: attitude %.3f, table %.2f" % (name, p["att"], r["att"]))
    if not p["same"]:
        failures.append("%s: the two bearings differ" % name)
    if abs(p["fi"] - LOAD_GAM) > TOL_FI:
        failures.append("%s: film force direction %.2f deg" % (name, p["fi"]))
    return de, da


def compare(results):
    """Builds the comparison rows and the list of failures."""
    full_rows, groove_rows, failures = [], [], []
    for i, r in enumerate(FULL):
        p = results[("full", i)]
        name = "full L/D=%g eps=%g" % (r["LD"], r["eps"])
        de, da = check_position(name, r, p, failures)
        full_rows.append((r, p, de, da))
    for i, r in enumerate(GROOVED):
        p = results[("groove", i)]
        name = "two-groove S=%g" % r["S"]
        de, da = check_position(name, r, p, failures)
        rel = {}
        for kind in ("K", "B"):
            big = max(abs(v) for v in r[kind].values())
            for ij, t in r[kind].items():
                d = (p[kind][ij] - t) / big
                rel[kind + ij] = d
                if abs(d) > TOL_COEF:
                    failures.append("%s: %s%s %.3f, table %.2f (%.1f %% of %.2f)"
                                    % (name, kind, ij, p[kind][ij], t, 100 * d, big))
        groove_rows.append((r, p, de, da, rel))
    return full_rows, groove_rows, failures


# --- text tables --------------------------------------------------------------

def signed(x, decimals):
    """x with its sign, never a minus before a zero: %+.{d}f without -0."""
    text = "%+.*f" % (decimals, x)
    return "+" + text[1:] if float(text) == 0.0 else text


COEFS = [("K", "xx"), ("K", "xy"), ("K", "yx"), ("K", "yy"),
         ("B", "xx"), ("B", "xy"), ("B", "yx"), ("B", "yy")]


def full_table_md(full_rows):
    out = ["| L/D | S | eps table | eps program | diff | attitude table | attitude program | diff |",
           "|---|---|---|---|---|---|---|---|"]
    for r, p, de, da in full_rows:
        out.append("| %g | %g | %.3f | %.4f | %s | %.2f | %.2f | %s |"
                   % (r["LD"], r["S"], r["eps"], p["eps"], signed(de, 4),
                      r["att"], p["att"], signed(da, 2)))
    return "\n".join(out)


def groove_pos_md(groove_rows):
    out = ["| S | eps table | eps program | diff | attitude table | attitude program | diff |",
           "|---|---|---|---|---|---|---|"]
    for r, p, de, da, rel in groove_rows:
        out.append("| %g | %.3f | %.4f | %s | %.2f | %.2f | %s |"
                   % (r["S"], r["eps"], p["eps"], signed(de, 4),
                      r["att"], p["att"], signed(da, 2)))
    return "\n".join(out)


def groove_coef_md(groove_rows, kind):
    head = "| S | " + " | ".join(kind + ij for k, ij in COEFS if k == kind) + " |"
    out = [head, "|---" * 5 + "|"]
    for r, p, de, da, rel in groove_rows:
        cells = ["%.2f / %.2f / %s %%" % (r[kind][ij], p[kind][ij], signed(100 * rel[kind + ij], 1))
                 for k, ij in COEFS if k == kind]
        out.append("| %g | %s |" % (r["S"], " | ".join(cells)))
    return "\n".join(out)


def print_tables(full_rows, groove_rows):
    print("Full 360-degree bearing (film from the line of largest film thickness)")
    print("  L/D      S    eps tab  eps prog     diff   att tab  att prog    diff    FI")
    for r, p, de, da in full_rows:
        print("  %3g %7g   %7.3f  %8.5f  %+7.4f   %7.2f  %8.3f  %+6.2f  %6.2f"
              % (r["LD"], r["S"], r["eps"], p["eps"], de, r["att"], p["att"], da, p["fi"]))
    print()
    print("Two-axial-groove bearing, L/D = 0.5 (table / program / difference in % of the"
          " largest coefficient of its kind)")
    print("      S   eps tab  eps prog     diff   att tab  att prog    diff")
    for r, p, de, da, rel in groove_rows:
        print("  %5g   %7.3f  %8.5f  %+7.4f   %7.2f  %8.3f  %+6.2f"
              % (r["S"], r["eps"], p["eps"], de, r["att"], p["att"], da))
    print()
    print("      S  " + "".join("%17s" % (k + ij) for k, ij in COEFS))
    for r, p, de, da, rel in groove_rows:
        line = "  %5g  " % r["S"]
        for k, ij in COEFS:
            line += "  %5.2f %5.2f %+4.1f" % (r[k][ij], p[k][ij], 100 * rel[k + ij])
        print(line)


# --- sweep of S for the plot ------------------------------------------------

def sweep_values(lo, hi, n):
    return [lo * (hi / lo) ** (k / (n - 1)) for k in range(n)]


def attitude_guess(LD, S):
    """Attitude of the table rows of this L/D, interpolated in log S."""
    pts = sorted((math.log(r["S"]), r["att"]) for r in FULL if r["LD"] == LD)
    x = math.log(S)
    if x <= pts[0][0]:
        (x0, y0), (x1, y1) = pts[0], pts[1]
    elif x >= pts[-1][0]:
        (x0, y0), (x1, y1) = pts[-2], pts[-1]
    else:
        k = max(i for i in range(len(pts) - 1) if pts[i][0] <= x)
        (x0, y0), (x1, y1) = pts[k], pts[k + 1]
    return min(85.0, max(5.0, y0 + (y1 - y0) * (x - x0) / (x1 - x0)))


def sweep(zelbaros, nproc, scratch):
    """For each L/D a curve of (S, eps): every point run until its film start
    sits at the line of largest film thickness of its own solution."""
    points = []
    for LD, lo, hi in ((1.0, 0.01, 3.0), (0.5, 0.02, 6.0)):
        for S in sweep_values(lo, hi, 25):
            points.append((LD, S))
    att = {pt: attitude_guess(*pt) for pt in points}
    eps = {}
    todo = list(points)
    for rnd in range(4):
        jobs = [(("sweep", rnd, k), LD, S, full_segments(att[(LD, S)]), {})
                for k, (LD, S) in enumerate(todo)]
        res = run_all(zelbaros, jobs, nproc, scratch)
        again = []
        for k, pt in enumerate(todo):
            p = res[("sweep", rnd, k)]
            eps[pt] = p["eps"]
            if abs(p["att"] - att[pt]) > 0.05:
                again.append(pt)
            att[pt] = p["att"]
        todo = again
        if not todo:
            break
    curves = {}
    for LD, S in points:
        curves.setdefault(LD, []).append((eps[(LD, S)], S))
    return curves


# --- documentation --------------------------------------------------------------

def largest_change(base, other, tag):
    """Largest change of eps, attitude and coefficient (fraction of the largest
    table value of its kind) between the row results base and other[tag]."""
    de = da = dc = 0.0
    for i in range(len(FULL)):
        a, b = base[("full", i)], other[("full" + tag, i)]
        de, da = max(de, abs(b["eps"] - a["eps"])), max(da, abs(b["att"] - a["att"]))
    for i, r in enumerate(GROOVED):
        a, b = base[("groove", i)], other.get(("groove" + tag, i))
        if b is None:
            continue
        de, da = max(de, abs(b["eps"] - a["eps"])), max(da, abs(b["att"] - a["att"]))
        for kind in ("K", "B"):
            big = max(abs(v) for v in r[kind].values())
            for ij in r[kind]:
                dc = max(dc, abs(b[kind][ij] - a[kind][ij]) / big)
    return de, da, dc


def sensitivity(zelbaros, nproc, scratch, results):
    """Rows again on a grid of half the size, and the full bearing again with its
    film starting at the program's own line of largest film thickness."""
    coarse = run_all(zelbaros, row_jobs(NPTS // 2, NZ // 2, "_coarse"), nproc, scratch)
    own = [results[("full", i)]["att"] for i in range(len(FULL))]
    jobs = [j for j in row_jobs(tag="_own", film_start=own) if j[0][0] == "full_own"]
    start = run_all(zelbaros, jobs, nproc, scratch)
    rows = [
        ("grid NPTS %d, NZ %d instead of %d, %d" % (NPTS // 2, NZ // 2, NPTS, NZ),
         largest_change(results, coarse, "_coarse")),
        ("full film from the program's own line of largest film thickness",
         largest_change(results, start, "_own")),
    ]
    out = ["| variation | eps | attitude [deg] | coefficients [% of largest] |",
           "|---|---|---|---|"]
    for name, (de, da, dc) in rows:
        coef = "-" if name.startswith("full film") else "%.1f" % (100 * dc)
        out.append("| %s | %.4f | %.2f | %s |" % (name, de, da, coef))
    return "\n".join(out)


STEP = 0.02               # load step of the static stiffness check, in units of W


def load_steps(zelbaros, nproc, scratch, results):
    """Static stiffness of every two-groove row from the journal's displacement
    under load steps of +-STEP W along the table's x (the load) and y, searched
    to tight tolerances: K is the inverse of the compliance so measured, in the
    table's frame (x = program -y, y = program +x) and units (W/C)."""
    tight = (1.0e-6, 0.0005)
    steps = (("x+", (0.0, 1.0 + STEP)), ("x-", (0.0, 1.0 - STEP)),
             ("y+", (STEP, 1.0)), ("y-", (-STEP, 1.0)))
    jobs = [(("step", i, name), 0.5, r["S"], GROOVED_SEGMENTS, {"load": load, "tol": tight})
            for i, r in enumerate(GROOVED) for name, load in steps]
    res = run_all(zelbaros, jobs, nproc, scratch)

    def q(i, name):  # journal centre in the table frame, units of C
        p = res[("step", i, name)]
        g = math.radians(p["gam"])
        return -p["eps"] * math.sin(g), p["eps"] * math.cos(g)

    out = ["| S | Kxx | Kxy | Kyx | Kyy |", "|---" * 5 + "|"]
    for i, r in enumerate(GROOVED):
        cx = [(a - b) / (2 * STEP) for a, b in zip(q(i, "x+"), q(i, "x-"))]
        cy = [(a - b) / (2 * STEP) for a, b in zip(q(i, "y+"), q(i, "y-"))]
        det = cx[0] * cy[1] - cy[0] * cx[1]
        k = {"xx": cy[1] / det, "xy": -cy[0] / det, "yx": -cx[1] / det, "yy": cx[0] / det}
        rep = results[("groove", i)]["K"]
        cells = ["%.2f / %.2f / %.2f" % (k[ij], rep[ij], r["K"][ij]) for ij in ("xx", "xy", "yx", "yy")]
        out.append("| %g | %s |" % (r["S"], " | ".join(cells)))
    return "\n".join(out)


def settings_md():
    return ("D = %g m, C = %g m, %g rev/min, W = %g N per bearing; NPTS %d (full film and "
            "each land), NZ %d, ACC %g, TOLW %g, TOLG %g deg; every search starts at "
            "eps = %g, GAM = %g deg" % (D, C, OBR, W, NPTS, NZ, ACC, TOLW, TOLG,
                                        EPS_START, GAM_START))


def write_docs(root, full_rows, groove_rows, curves, sens, steps):
    points = {}
    for r, p, de, da in full_rows:
        points.setdefault(r["LD"], []).append((r["eps"], r["S"]))
    series = [
        {"label": "L/D = 1, program", "curve": sorted(curves[1.0]), "color": "#1f4e9c"},
        {"label": "L/D = 1, table", "points": points[1.0], "color": "#1f4e9c"},
        {"label": "L/D = 0.5, program", "curve": sorted(curves[0.5]), "color": "#b3361b"},
        {"label": "L/D = 0.5, table", "points": points[0.5], "color": "#b3361b"},
    ]
    svg = svgplot.plot(series, xlabel="eccentricity ratio eps",
                       ylabel="Sommerfeld number S", xlim=(0.0, 1.0), ylim=(0.01, 10.0),
                       title="Full 360-degree bearing: S against eps")
    os.makedirs(os.path.join(root, "docs"), exist_ok=True)
    with open(os.path.join(root, "docs", "validation_s_eps.svg"), "w") as f:
        f.write(svg)
    with open(os.path.join(HERE, "validation_template.md")) as f:
        text = f.read()
    for key, value in (("@FULL@", full_table_md(full_rows)),
                       ("@GROOVE_POS@", groove_pos_md(groove_rows)),
                       ("@GROOVE_K@", groove_coef_md(groove_rows, "K")),
                       ("@GROOVE_B@", groove_coef_md(groove_rows, "B")),
                       ("@SENSITIVITY@", sens),
                       ("@STEPS@", steps),
                       ("@STEP@", "%g" % (100 * STEP)),
                       ("@SETTINGS@", settings_md()),
                       ("@TOL_EPS@", "%g" % TOL_EPS),
                       ("@TOL_ATT@", "%g" % TOL_ATT),
                       ("@TOL_COEF@", "%g" % (100 * TOL_COEF))):
        text = text.replace(key, value)
    with open(os.path.join(root, "docs", "validation.md"), "w") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--zelbaros", required=True, help="the built program")
    ap.add_argument("--check", action="store_true", help="exit 1 when a row is out of tolerance")
    ap.add_argument("--write-docs", action="store_true",
                    help="sweep S and regenerate docs/validation.md and docs/validation_s_eps.svg")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2),
                    help="cases run at the same time")
    ap.add_argument("--keep", metavar="DIR", help="keep the cases in DIR instead of a scratch directory")
    args = ap.parse_args()
    zelbaros = os.path.abspath(args.zelbaros)

    t0 = time.monotonic()
    if args.keep:
        scratch = os.path.abspath(args.keep)
        os.makedirs(scratch, exist_ok=True)
        cleanup = None
    else:
        cleanup = tempfile.TemporaryDirectory(prefix="zelbaros-validation-")
        scratch = cleanup.name
    try:
        results = run_all(zelbaros, row_jobs(), args.jobs, scratch)
        full_rows, groove_rows, failures = compare(results)
        print_tables(full_rows, groove_rows)
        print()
        print("%d cases in %.1f s (%d at a time)" % (len(results), time.monotonic() - t0, args.jobs))
        if args.write_docs:
            curves = sweep(zelbaros, args.jobs, scratch)
            sens = sensitivity(zelbaros, args.jobs, scratch, results)
            steps = load_steps(zelbaros, args.jobs, scratch, results)
            root = os.path.dirname(HERE)
            write_docs(root, full_rows, groove_rows, curves, sens, steps)
            print("docs/validation.md and docs/validation_s_eps.svg written")
    except (RuntimeError, ValueError, OSError, subprocess.TimeoutExpired) as e:
        print("validation: %s" % e, file=sys.stderr)
        if not args.keep:
            print("validation: run again with --keep DIR to look at the case", file=sys.stderr)
        return 2
    finally:
        if cleanup:
            cleanup.cleanup()
    if failures:
        print("\nOUT OF TOLERANCE:")
        for f in failures:
            print("  " + f)
        if args.check:
            return 1
    else:
        print("all rows within tolerance (eps %.2f, attitude %.1f deg, coefficients %.0f %%)"
              % (TOL_EPS, TOL_ATT, 100 * TOL_COEF))
    return 0


if __name__ == "__main__":
    sys.exit(main())
