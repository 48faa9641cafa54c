#!/usr/bin/env python3
"""The pages of `zelbaros sweep` and `zelbaros batch` opened in headless
Chromium. The sweep page (three_supports over speeds where some stop) must
log nothing to its console, raise no script error and draw every chart of
every support with its number of curves, the stopped speeds shaded and
crossed in each chart against speed, HLIM across the minimum film; a sweep of
a case whose texts hold markup runs none of them as script; the page's data
replaced by extreme numbers (overflowing spans, spans too small for a step,
values that are not finite) still draws, every axis with few ticks; the
locus keeps its speed labels and the x/C label apart. The batch comparison
shows one row per case and bearing. Screenshots are taken.

Usage: study_browser_check.py ZELBAROS EXAMPLES [SHOTS_DIR]"""
import html
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "report"))
from browser_check import arguments, hostile_case, run_browser  # noqa: E402

# The figures of a support: id prefix and number of curves.
CHARTS = [("stiffness", 4), ("damping", 4), ("eccentricity", 1), ("attitude", 1), ("locus", 1),
          ("film", 1), ("friction", 1), ("flow", 1), ("load", 3)]
BIG = 1.7976931348623157e308
NAN, INF = float("nan"), float("inf")
# Values at the ends of the doubles, as the speeds and every value of support 1
# (support 2 gets +-BIG in turn); a value that is not finite is null in JSON.
EXTREMES = [[1000, 1.7e308], [5e-324], [1e308, BIG], [-BIG, BIG], [NAN, INF, -INF], [0, 4.9e-324]]
HEAD = '<script type="application/json" id="results">'


def page_data(page):
    text = page.read_text()
    a = text.index(HEAD) + len(HEAD)
    b = text.index("</script>", a)
    return text, a, b, json.loads(text[a:b])


def write_data(page, out, change):
    """A copy of the page with its data changed by change(data)."""
    text, a, b, data = page_data(page)
    change(data)
    body = json.dumps(data, allow_nan=True).replace("NaN", "null").replace("-Infinity", "null")
    out.write_text(text[:a] + body.replace("Infinity", "null").replace("<", "\\u003c") + text[b:])
    return out


def load(exe, page, profile, script=True):
    """The page's DOM after its script ran, and the problems every page must not have."""
    shutil.rmtree(profile, ignore_errors=True)
    dom, err = run_browser(exe, profile, ["--window-size=1200,900", "--dump-dom", page.as_uri()])
    problems = [f"console: {l}" for l in err.splitlines() if ":CONSOLE" in l]
    if "did not finish" in err:
        problems.append(err)
    figures = re.search(r'data-figures="(\d+)"', dom)
    drawn = re.search(r'data-figures-drawn="(\d+)"', dom)
    if script and (not figures or not drawn):
        problems.append("the page did not record its figures (script did not run)")
    elif script and figures.group(1) != drawn.group(1):
        problems.append(f"{drawn.group(1)} of {figures.group(1)} figures drawn")
    errors = re.search(r'data-errors="([^"]*)"', dom)
    if errors and errors.group(1):
        problems.append(f"script errors: {errors.group(1)}")
    if 'data-pwned="1"' in dom or "<title>pwned" in dom:
        problems.append("a case text ran as script")
    return dom, problems


def figures_of(dom):
    return dict(re.findall(r'<figure class="fig" id="([^"]+)"[^>]*>(.*?)</figure>', dom, re.S))


def texts_of(fig):
    """(attributes, text) of every text element of a figure."""
    return [(dict(re.findall(r'([\w-]+)="([^"]*)"', attrs)), html.unescape(t))
            for attrs, t in re.findall(r"<text ([^>]*)>(.*?)</text>", fig, re.S)]


def screenshot(exe, page, shot, profile, size="1150,4000"):
    shutil.rmtree(profile, ignore_errors=True)
    run_browser(exe, profile, [f"--window-size={size}", f"--screenshot={shot}", page.as_uri()])
    return [] if shot.exists() and shot.stat().st_size > 10000 else [f"no screenshot {shot}"]


def check_sweep(exe, page, shots, work):
    """Every support's charts with their curves, the stopped speeds marked in each."""
    dom, problems = load(exe, page, work / "profile")
    _, _, _, data = page_data(page)
    points = data["sweep"]["points"]
    stopped = [p["speed_rpm"] for p in points if p["outcome"]["status"] != "finished"]
    figs = figures_of(dom)
    expected = [f"fig-{c}-{s['support']}" for s in data["supports"] for c, _ in CHARTS]
    if sorted(figs) != sorted(expected):
        problems.append(f"figures {sorted(figs)}, expected {sorted(expected)}")
    for s in data["supports"]:
        for chart, curves in CHARTS:
            fig = figs.get(f"fig-{chart}-{s['support']}", "")
            drawn = fig.count('class="series"')
            if drawn != curves:
                problems.append(f"{chart} {s['support']}: {drawn} curves, expected {curves}")
            if chart == "locus":
                continue
            for mark in ("stopped-band", "stopped-cross"):
                if fig.count(f'class="{mark}"') != len(stopped):
                    problems.append(f"{chart} {s['support']}: {fig.count(mark)} x {mark}, "
                                    f"expected {len(stopped)}")
            if stopped and ">stopped</text>" not in fig:
                problems.append(f"{chart} {s['support']}: no legend of the stopped speeds")
        film = figs.get(f"fig-film-{s['support']}", "")
        if 'class="limit-line"' not in film or ">HLIM " not in film or "\u00b5m" not in film:
            problems.append(f"film {s['support']}: no HLIM line, or its unit is not \u00b5m")
    if stopped and "Stopped at " not in dom:
        problems.append("the stopped speeds are not named")
    if dom.count("<tr><td>") != len(stopped):
        problems.append(f"{dom.count('<tr><td>')} stopped points listed, expected {len(stopped)}")
    problems += screenshot(exe, page, shots / "sweep_page.png", work / "profile")
    if not problems:
        print(f"sweep page: {len(figs)} figures, {len(stopped)} stopped speeds marked in each chart; "
              f"screenshot {shots / 'sweep_page.png'}")
    return problems


def extreme(case):
    def change(data):
        for i, p in enumerate(data["sweep"]["points"]):
            p["speed_rpm"] = case[i % len(case)]
            p["outcome"] = {"status": "finished", "exit_status": 0, "stop": None}
            for k, s in enumerate(p["supports"]):
                for key, v in s.items():
                    if key not in ("support", "node"):
                        s[key] = case[i % len(case)] if k == 0 else (BIG if (i + k) % 2 else -BIG)
        for s in data["supports"]:
            s["clearance_m"], s["HLIM_m"] = case[0], case[-1]
    return change


def check_extremes(exe, page, work):
    """Each axis ends with few ticks, whatever the numbers, and no text or
    hover title shows a number that is not one."""
    problems = []
    for n, case in enumerate(EXTREMES):
        copy = write_data(page, work / f"extreme{n}.html", extreme(case))
        dom, found = load(exe, copy, work / "profile")
        figs = figures_of(dom)
        if len(figs) != 18:
            found.append(f"{len(figs)} figures")
        for fid, fig in figs.items():
            ticks = fig.count('class="tick"')
            if ticks >= 100:
                found.append(f"{fid}: {ticks} ticks")
            shown = [t for _, t in texts_of(fig)] + re.findall(r"<title>(.*?)</title>", fig, re.S)
            bad = [t for t in shown if "Infinity" in t or "NaN" in t]
            if bad:
                found.append(f"{fid}: {bad[:3]}")
        problems += [f"extreme numbers {case}: {p}" for p in found]
    if not problems:
        print(f"sweep page: {len(EXTREMES)} sets of extreme numbers drawn, every axis with few ticks")
    return problems


def check_locus_labels(exe, page, work):
    """Two points close together, or on the x axis: no label covers another."""
    problems = []
    for n, ys in enumerate([[0.0, 0.0, 0.004], [0.01, 0.0, 0.0], [0.3, 0.2, 0.31]]):
        def change(data, ys=ys):
            data["supports"][0]["clearance_m"] = 1.0
            for p, x, y in zip(data["sweep"]["points"], [0.36, 0.2, 0.33], ys):
                p["supports"][0]["x_m"], p["supports"][0]["y_m"] = x, y
        copy = write_data(page, work / f"locus{n}.html", change)
        dom, found = load(exe, copy, work / "profile")
        boxes = []
        for attrs, t in texts_of(figures_of(dom).get("fig-locus-1", "")):
            if t != "x/C" and "rev/min" not in t:
                continue
            w, x, y = 7.0 * len(t), float(attrs["x"]), float(attrs["y"])
            left = x - w if attrs.get("text-anchor") == "end" else x
            boxes.append((left, left + w, y - 10, y + 2))
        if len(boxes) != 3:
            found.append(f"{len(boxes)} labels, expected 3")
        for i in range(len(boxes)):
            for j in range(i + 1, len(boxes)):
                a, b = boxes[i], boxes[j]
                if a[0] < b[1] and b[0] < a[1] and a[2] < b[3] and b[2] < a[3]:
                    found.append(f"labels {i} and {j} overlap")
        problems += [f"locus at y/C {ys}: {p}" for p in found]
    if not problems:
        print("sweep page: the locus's labels stay apart")
    return problems


def check_batch(exe, page, shots, work):
    dom, problems = load(exe, page, work / "profile", script=False)
    expected = 1 + 2 + 3 + 1  # header; demo, three_supports, pass_limit (stopped)
    if dom.count("<tr") != expected:
        problems.append(f"{dom.count('<tr')} rows, expected {expected}")
    problems += screenshot(exe, page, shots / "batch_comparison.png", work / "profile", "1600,700")
    if not problems:
        print(f"batch comparison: {expected} rows; screenshot {shots / 'batch_comparison.png'}")
    return problems


def main():
    prog, examples, shots, exe = arguments(sys.argv)
    if exe is None:
        return 1
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch)
        shots = shots or work
        for e in ("three_supports", "demo", "pass_limit"):
            shutil.copytree(examples / e / "DAN", work / e / "DAN")
        hostile = work / "hostile_texts"
        hostile_case(examples / "demo", hostile)
        runs = [(work / "three_supports", "2000:9000:500"), (work / "demo", "1500,3000,5500"),
                (hostile, "200,3000")]
        for case, speeds in runs:
            subprocess.run([prog, "sweep", "-C", str(case), "--speed", speeds, "--jobs", "2"],
                           capture_output=True, timeout=300)
        subprocess.run([prog, "batch", *(str(work / e) for e in ("demo", "three_supports", "pass_limit")),
                        "--out", str(work / "cmp")], capture_output=True, timeout=300)
        sweep = work / "three_supports" / "WYN" / "TRZYPODP.sweep.html"
        three = work / "demo" / "WYN" / "PRZYKLAD.sweep.html"
        pages = list((hostile / "WYN").glob("*.sweep.html"))
        batch = work / "cmp" / "batch_comparison.html"
        for page in (sweep, three, batch, *pages[:1]):
            if not page.exists():
                problems.append(f"{page} not written")
        if len(pages) != 1:
            problems.append("the sweep of the case with markup in its texts wrote no page")
        if not problems:
            problems += check_sweep(exe, sweep, shots, work)
            problems += [f"texts with markup: {p}" for p in load(exe, pages[0], work / "profile")[1]]
            problems += check_extremes(exe, three, work)
            problems += check_locus_labels(exe, three, work)
            problems += check_batch(exe, batch, shots, work)
    for p in problems:
        print(p)
    if not problems:
        print("the sweep and batch pages load without console errors and draw every chart")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
