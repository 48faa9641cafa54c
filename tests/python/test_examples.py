"""The scripts of examples/python and the Python of docs/python.md run as
written (in a scratch directory holding the examples they name)."""

import os
import re
import subprocess
import sys

import pytest

from conftest import EXAMPLES, SOURCE, copy_case

SCRIPTS = sorted(f for f in os.listdir(os.path.join(EXAMPLES, "python")) if f.endswith(".py"))


@pytest.mark.parametrize("script", SCRIPTS)
def test_example_runs(script, tmp_path):
    p = subprocess.run([sys.executable, os.path.join(EXAMPLES, "python", script)], cwd=tmp_path,
                       capture_output=True, text=True, timeout=300)
    assert p.returncode == 0, p.stderr
    assert p.stdout


def test_the_guide_runs_as_written(tmp_path, monkeypatch):
    for name in ("demo", "three_supports", "demo_disc"):
        copy_case(name, tmp_path / "examples")
    text = open(os.path.join(SOURCE, "docs", "python.md")).read()
    blocks = re.findall(r"```python\n(.*?)```", text, re.S)
    assert len(blocks) >= 6
    monkeypatch.chdir(tmp_path)
    namespace = {}
    for block in blocks:
        exec(compile(block, "docs/python.md", "exec"), namespace)
    assert os.path.getsize("sweep.csv") > 0 and os.path.getsize("PRZYKLAD.json") > 0
    assert set(namespace["kw"]) == {"n", "kxx", "kxy", "kyx", "kyy", "cxx", "cxy", "cyx", "cyy", "frequency"}
