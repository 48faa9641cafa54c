#!/usr/bin/env python3
"""The Python of docs/sweeps.md that feeds a sweep table to a rotordynamic
bearing element, run as a reader runs it: on a sweep of the three-support
example with stopped points it refuses and names them; on one without it
builds the element from every speed.
usage: sweep_snippet.py ZELBAROS EXAMPLES SWEEPS_MD"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

zelbaros, examples, doc = sys.argv[1], sys.argv[2], sys.argv[3]
blocks = re.findall(r"```python\n(.*?)```", open(doc).read(), re.S)
snippet = next(b for b in blocks if "BearingElement" in b)


class BearingElement:
    """What a rotordynamic library's element receives."""
    def __init__(self, n, frequency, **coef):
        self.n, self.frequency, self.coef = n, frequency, coef


def run_snippet(cwd):
    here = os.getcwd()
    os.chdir(cwd)
    try:
        scope = {"BearingElement": BearingElement}
        exec(snippet, scope)
        return scope["brg"]
    finally:
        os.chdir(here)


failed = 0
with tempfile.TemporaryDirectory() as tmp:
    for search, speeds in (("standard", "500,4500,9000"), ("newton", "500,4500,9000")):
        case = os.path.join(tmp, search)
        shutil.copytree(os.path.join(examples, "three_supports", "DAN"), os.path.join(case, "DAN"))
        p = subprocess.run([zelbaros, "sweep", "-C", case, "--speed", speeds, "--search", search],
                           capture_output=True, text=True, timeout=120)
        try:
            brg = run_snippet(case)
        except SystemExit as e:
            gap = str(e)
            if search == "newton" or "not interpolating" not in gap or "9000" not in gap:
                print(f"{search}: refused: {gap} (sweep exit {p.returncode}: {p.stderr})")
                failed += 1
            continue
        if search == "standard":
            print("standard: the table has gaps, and the snippet did not refuse it")
            failed += 1
        elif brg.n != 5 or brg.frequency[1] != math.pi * 4500 / 30 or len(brg.coef["kxy"]) != 3:
            print(f"newton: element {brg.n} {brg.frequency} {brg.coef}")
            failed += 1
print("the snippet refuses a table with gaps and reads one without" if not failed else "FAILED")
sys.exit(1 if failed else 0)
