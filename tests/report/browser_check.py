#!/usr/bin/env python3
"""The page of every example (and of a case whose texts hold markup) opened
in a real browser: headless Chromium loads WYN/NAZWA.html, the page must log
nothing to its console, every figure must have drawn (the page records each
SVG's drawn size into the DOM, read here through --dump-dom), no text of the
case may have run as script, and a screenshot is taken. Each browser run is
bounded in time and its whole process group is stopped, also on failure.

Usage: browser_check.py ZELBAROS EXAMPLES [SHOTS_DIR]
SHOTS_DIR (optional) keeps the screenshots; otherwise they go with the scratch
directory."""
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile

TIMEOUT = 90  # seconds for one browser run
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars", "--enable-logging=stderr", "--v=0"]


def browser():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run_browser(exe, profile, args):
    """Runs the browser in its own process group; returns (stdout, stderr)."""
    proc = subprocess.Popen([exe, *FLAGS, f"--user-data-dir={profile}", *args],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            start_new_session=True)
    try:
        out, err = proc.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        out, err = b"", b"browser did not finish within the time allowed"
    finally:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()
    return out.decode("utf-8", "replace"), err.decode("utf-8", "replace")


def hostile_case(demo, work):
    """The demo renamed to a name with markup, a remark line with a script
    and a byte that is not UTF-8."""
    nazwa = "<i>\"&'x>"
    shutil.copytree(demo / "DAN", work / "DAN")
    dan = work / "DAN"
    for ext in (".WIR", ".DOK", ".EPP", ".II1", ".II2"):
        (dan / ("PRZYKLAD" + ext)).rename(dan / (nazwa + ext))
    aan = (dan / "AANAZWA").read_text().replace("PRZYKLAD", nazwa, 1)
    (dan / "AANAZWA").write_text(aan)
    wir = (dan / (nazwa + ".WIR")).read_text()
    remark = "<script>document.body.setAttribute('data-pwned','1')</script> \"q\" & <b>x</b>"
    # A byte of a one-byte code page, not UTF-8, shown replaced.
    (dan / (nazwa + ".WIR")).write_bytes(remark.encode() + b" Wa\xb3" +
                                         wir[wir.index("\n"):].encode())
    return ["--notice", "<script>document.title='pwned'</script> & \"n\""]


def search_stop_case(demo, work):
    """The demo at 9000 rev/min: its search at support 2 stops (attitude limit)."""
    shutil.copytree(demo / "DAN", work / "DAN")
    wir = work / "DAN" / "PRZYKLAD.WIR"
    text = wir.read_text()
    wir.write_text(text.replace(" 12  2  1  0  0  3000.", " 12  2  1  0  0  9000.", 1))
    return []


def extreme_numbers(page):
    """The page's data with numbers at the ends of the doubles: every reaction
    of the map +-1.797e308, every node's displacement the same and the
    eccentricities the smallest double. Each axis must still end."""
    text = page.read_text()
    head = '<script type="application/json" id="results">'
    a = text.index(head) + len(head)
    b = text.index("</script>", a)
    data = json.loads(text[a:b])
    big = 1.7976931348623157e308
    for p in data["passes"]:
        for k, s in enumerate(p["supports"]):
            s["QX_N"], s["QY_N"] = (big, -big) if k % 2 else (-big, big)
            s["EPS"] = 5e-324
    for k, n in enumerate(data["nodes"]):
        n["UX_m"] = n["UY_m"] = big if k % 2 else -big
    page.write_text(text[:a] + json.dumps(data).replace("<", "\\u003c") + text[b:])


def extreme_case(demo, work):
    """The demo, whose page then gets extreme numbers (extreme_numbers)."""
    shutil.copytree(demo / "DAN", work / "DAN")
    return []


def check(exe, prog, name, work, extra, shots, change=None):
    problems = []
    run = subprocess.run([prog, "--report", "-C", str(work), *extra], capture_output=True,
                         timeout=120)
    pages = list((work / "WYN").glob("*.html"))
    if len(pages) != 1:
        return [f"exit {run.returncode}, {len(pages)} pages written"]
    if change:
        change(pages[0])
    url = pages[0].resolve().as_uri()
    profile = work / "profile"
    dom, err = run_browser(exe, profile, ["--window-size=1200,900", "--dump-dom", url])
    console = [l for l in err.splitlines() if ":CONSOLE" in l]
    problems += [f"console: {l}" for l in console]
    if "did not finish" in err:
        problems.append(err)
    figures = re.search(r'data-figures="(\d+)"', dom)
    drawn = re.search(r'data-figures-drawn="(\d+)"', dom)
    if not figures or not drawn:
        problems.append("the page did not record its figures (script did not run)")
    else:
        if int(figures.group(1)) == 0:
            problems.append("no figures")
        if figures.group(1) != drawn.group(1):
            problems.append(f"{drawn.group(1)} of {figures.group(1)} figures drawn")
    # The figures the run calls for: rotor, convergence, the deflection line
    # when finished, and bore, pressure map and profile of every bearing.
    result = json.loads(next((work / "WYN").glob("*.json")).read_text())
    # A run stopped in a bearing search also shows that search's map.
    stop = result["outcome"]["stop"]
    expected = 2 + (result["outcome"]["status"] == "finished") + 3 * len(result["bearings"]) + \
        bool(stop and stop.get("search"))
    if name == "search_stop":
        if not (stop and stop["kind"] == "attitude_limit" and stop.get("search")):
            problems.append(f"the run did not stop in a search: {stop}")
        if 'id="fig-search"' not in dom or 'id="stop-help"' not in dom:
            problems.append("no map of the search or no explanation of the stop")
    if figures and int(figures.group(1)) != expected:
        problems.append(f"{figures.group(1)} figures, expected {expected}")
    if dom.count("<title>") < expected:
        problems.append("figures without hover values")
    # A finished run's page lists the damped modes at its speed.
    if result["outcome"]["status"] == "finished" and (
            not result.get("dynamics", {}).get("modes") or "Damped modes of the rotor" not in dom):
        problems.append("no damped modes at the run's speed")
    sizes = re.findall(r'data-size="(\d+)x(\d+)"', dom)
    if any(int(w) == 0 or int(h) == 0 for w, h in sizes):
        problems.append(f"a figure without size: {sizes}")
    errors = re.search(r'data-errors="([^"]*)"', dom)
    if errors and errors.group(1):
        problems.append(f"script errors: {errors.group(1)}")
    if 'data-pwned="1"' in dom or "<title>pwned" in dom:
        problems.append("a case text ran as script")
    shot = (shots or work) / f"{name}.png"
    shutil.rmtree(profile, ignore_errors=True)
    _, err = run_browser(exe, profile, ["--window-size=1100,1500", f"--screenshot={shot}", url])
    if not shot.exists() or shot.stat().st_size < 10000:
        problems.append(f"no screenshot ({err.strip()[-200:]})")
    else:
        print(f"{name}: {figures.group(1) if figures else '?'} figures drawn, "
              f"sizes {' '.join(w + 'x' + h for w, h in sizes)}; screenshot {shot}")
    return problems


def arguments(argv):
    """ZELBAROS EXAMPLES [SHOTS_DIR] and the browser: (prog, examples, shots, exe);
    exe is None (and said) when there is no browser."""
    prog, examples = argv[1], pathlib.Path(argv[2])
    shots = pathlib.Path(argv[3]).resolve() if len(argv) > 3 else None
    if shots:
        shots.mkdir(parents=True, exist_ok=True)
    exe = browser()
    if exe is None:
        print("no chromium: scripts/setup.sh installs it")
    return prog, examples, shots, exe


def main():
    prog, examples, shots, exe = arguments(sys.argv)
    if exe is None:
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        cases = [c for c in sorted(examples.iterdir()) if (c / "DAN").is_dir()]
        derived = {"hostile_texts": hostile_case, "search_stop": search_stop_case,
                   "extreme_numbers": extreme_case}
        for case in cases + list(derived):
            name = case if isinstance(case, str) else case.name
            work = pathlib.Path(scratch) / name
            if isinstance(case, str):
                extra = derived[case](examples / "demo", work)
            else:
                shutil.copytree(case / "DAN", work / "DAN")
                extra = []
            change = extreme_numbers if name == "extreme_numbers" else None
            problems = check(exe, prog, name, work, extra, shots, change)
            for p in problems:
                print(f"{name}: {p}")
            failed += bool(problems)
    if failed == 0:
        print(f"all {len(cases) + len(derived)} pages of runs load without console errors and draw every figure")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
