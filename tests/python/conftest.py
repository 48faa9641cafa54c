"""What the tests of the Python module share: the program, the examples,
scratch copies of cases, and the command line run on them."""

import os
import shutil
import subprocess

import pytest

SOURCE = os.environ.get("ZELBAROS_SOURCE", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
PROGRAM = os.environ.get("ZELBAROS_PROGRAM", os.path.join(SOURCE, "build", "zelbaros"))
EXAMPLES = os.path.join(SOURCE, "examples")
# Every case directory among the examples.
CASES = sorted(d for d in os.listdir(EXAMPLES) if os.path.isdir(os.path.join(EXAMPLES, d, "DAN")))


def copy_case(name, where):
    """A scratch copy of examples/NAME (its DAN/ and an empty WYN/)."""
    dst = os.path.join(str(where), name)
    shutil.copytree(os.path.join(EXAMPLES, name, "DAN"), os.path.join(dst, "DAN"))
    os.makedirs(os.path.join(dst, "WYN"))
    return dst


def command(*args):
    """The program run with ARGS; (exit status, output, errors)."""
    p = subprocess.run([PROGRAM, *args], capture_output=True, text=True, timeout=600)
    return p.returncode, p.stdout, p.stderr


def written(case_dir, suffix):
    """The text of the one file WYN/*SUFFIX that the program wrote."""
    names = [f for f in os.listdir(os.path.join(case_dir, "WYN")) if f.endswith(suffix)]
    assert len(names) == 1, names
    with open(os.path.join(case_dir, "WYN", names[0]), newline="") as f:
        return f.read()


@pytest.fixture
def demo(tmp_path):
    return copy_case("demo", tmp_path)
