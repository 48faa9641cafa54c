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
    """The demo renamed to a name with markup, a remark line with a script."""
    nazwa = "<i>\"&'x>"
    shutil.copytree(demo / "DAN", work / "DAN")
    dan = work / "DAN"
    for ext in (".WIR", ".DOK", ".EPP", ".II1", ".II2"):
        (dan / ("PRZYKLAD" + ext)).rename(dan / (nazwa + ext))
    aan = (dan / "AANAZWA").read_text().replace("PRZYKLAD", nazwa, 1)
    (dan / "AANAZWA").write_text(aan)
    wir = (dan / (nazwa + ".WIR")).read_text()
    remark = "<script>document.body.setAttribute('data-pwned','1')</script> \"q\" & <b>x</b>"
    (dan / (nazwa + ".WIR")).write_text(remark + wir[wir.index("\n"):])
    return ["--notice", "<script>document.title='pwned'</script> & \"n\""]


def check(exe, prog, name, work, extra, shots):
    problems = []
    run = subprocess.run([prog, "--report", "-C", str(work), *extra], capture_output=True,
                         timeout=120)
    pages = list((work / "WYN").glob("*.html"))
    if len(pages) != 1:
        return [f"exit {run.returncode}, {len(pages)} pages written"]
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
    expected = 2 + (result["outcome"]["status"] == "finished") + 3 * len(result["bearings"])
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
        for case in cases + [None]:
            name = case.name if case else "hostile_texts"
            work = pathlib.Path(scratch) / name
            if case:
                shutil.copytree(case / "DAN", work / "DAN")
                extra = []
            else:
                extra = hostile_case(examples / "demo", work)
            problems = check(exe, prog, name, work, extra, shots)
            for p in problems:
                print(f"{name}: {p}")
            failed += bool(problems)
    if failed == 0:
        print(f"all {len(cases) + 1} pages load without console errors and draw every figure")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
