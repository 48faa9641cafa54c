#!/usr/bin/env python3
"""The page of `zelbaros dynamics` opened in headless Chromium: the demo with
its disc over a range that holds the threshold, stopped speeds and an
unbalance, and the demo renamed to a name with markup. The page must log
nothing to its console, draw every figure it calls for (Campbell diagram,
decrement, the mode shapes at the case's speed and at the threshold, the Bode
plot), run no case text as script; a screenshot is taken.

Usage: dynamics_browser_check.py ZELBAROS EXAMPLES [SHOTS_DIR]"""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "report"))
from browser_check import arguments, hostile_case, run_browser  # noqa: E402


def check(exe, prog, name, work, args, shots):
    run = subprocess.run([prog, "dynamics", "-C", str(work), *args], capture_output=True,
                         timeout=300)
    pages = list((work / "WYN").glob("*.dynamics.html"))
    if run.returncode not in (0, 2) or len(pages) != 1:
        return [f"exit {run.returncode}, {len(pages)} pages: {run.stderr.decode()[-300:]}"]
    data = json.loads(next((work / "WYN").glob("*.dynamics.json")).read_text())
    expected = 2 + len(data["at_case_speed"]["modes"]) + (data["at_threshold"] is not None)
    expected += 2 if data["options"]["unbalance"] else 0
    url = pages[0].resolve().as_uri()
    profile = work / "profile"
    dom, err = run_browser(exe, profile, ["--window-size=1200,900", "--dump-dom", url])
    problems = [f"console: {l}" for l in err.splitlines() if ":CONSOLE" in l]
    figures = re.search(r'data-figures="(\d+)"', dom)
    drawn = re.search(r'data-figures-drawn="(\d+)"', dom)
    if not figures or not drawn:
        problems.append("the page did not record its figures (script did not run)")
    elif not figures.group(1) == drawn.group(1) == str(expected):
        problems.append(f"{drawn.group(1)} of {figures.group(1)} figures drawn, expected {expected}")
    errors = re.search(r'data-errors="([^"]*)"', dom)
    if errors and errors.group(1):
        problems.append(f"script errors: {errors.group(1)}")
    if 'data-pwned="1"' in dom:
        problems.append("a case text ran as script")
    shot = (shots or work) / f"{name}.dynamics.png"
    shutil.rmtree(profile, ignore_errors=True)
    run_browser(exe, profile, ["--window-size=1100,3400", f"--screenshot={shot}", url])
    if not shot.exists() or shot.stat().st_size < 10000:
        problems.append("no screenshot")
    else:
        print(f"{name}: {expected} figures drawn; screenshot {shot}")
    return problems


def main():
    prog, examples, shots, exe = arguments(sys.argv)
    if exe is None:
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        disc = pathlib.Path(scratch) / "demo_disc"
        shutil.copytree(examples / "demo_disc" / "DAN", disc / "DAN")
        hostile = pathlib.Path(scratch) / "hostile_texts"
        hostile_case(examples / "demo", hostile)
        for name, work, args in [
                ("demo_disc", disc, ["--speed", "4000:9000:250", "--unbalance", "5:1e-4:30"]),
                ("hostile_texts", hostile, ["--speed", "3000,6000"])]:
            problems = check(exe, prog, name, work, args, shots)
            for p in problems:
                print(f"{name}: {p}")
            failed += bool(problems)
    if failed == 0:
        print("both dynamics pages load without console errors and draw every figure")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
