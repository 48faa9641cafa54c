"""Refusals and bad arguments: each one a Python exception with a message
that names what was wrong, none a crash (faulthandler is on: a fatal signal
would print its traceback and end the run of the tests)."""

import faulthandler
import math
import os

import numpy as np
import pytest

import zelbaros
from conftest import EXAMPLES, copy_case

faulthandler.enable()

DEMO = os.path.join(EXAMPLES, "demo")
PLAIN = dict(diameter=0.1, length=0.05, clearance=1e-4, viscosity=0.02)


def plain(**changes):
    return zelbaros.Bearing(**{**PLAIN, **changes})


def set_attr(obj, name, value):
    setattr(obj, name, value)


# (what is done, the exception, words its message holds)
CASES = [
    ("speed NaN", lambda c: set_attr(c, "speed", math.nan), ValueError, "speed"),
    ("speed 0", lambda c: set_attr(c, "speed", 0), ValueError, "speed"),
    ("speed text", lambda c: set_attr(c, "speed", "fast"), TypeError, "speed"),
    ("negative clearance", lambda c: set_attr(c.supports[0], "clearance", -1e-4), ValueError, "supports[0].clearance"),
    ("zero viscosity", lambda c: set_attr(c.supports[1], "viscosity", 0.0), ValueError, "supports[1].viscosity"),
    ("odd divisions", lambda c: set_attr(c.supports[0], "grid", (7, 8)), ValueError, "supports[0].grid"),
    ("too many axial", lambda c: set_attr(c.supports[0], "grid", (36, 10)), ValueError, "NZ"),
    ("grid not a pair", lambda c: set_attr(c.supports[0], "grid", 36), TypeError, "grid"),
    ("loads wrong length", lambda c: set_attr(c, "loads", [1.0] * (len(c.loads) + 1)), ValueError, "loads"),
    ("loads 2-D", lambda c: set_attr(c, "loads", np.ones((2, len(c.loads)))), ValueError, "loads"),
    ("load NaN", lambda c: set_attr(c, "loads", [math.nan] * len(c.loads)), ValueError, "QQ"),
    ("unknown search", lambda c: zelbaros.run(c, search="fast"), ValueError, "search"),
    ("no case", lambda c: zelbaros.run(None), TypeError, ""),
    ("empty speeds", lambda c: zelbaros.sweep(c, []), ValueError, "empty"),
    ("speeds 2-D", lambda c: zelbaros.sweep(c, [[1000, 2000]]), ValueError, "one-dimensional"),
    ("speed NaN in list", lambda c: zelbaros.sweep(c, [1000, math.nan]), ValueError, "nan"),
    ("negative speed", lambda c: zelbaros.sweep(c, [-5]), ValueError, "above 0"),
    ("speeds as text", lambda c: zelbaros.sweep(c, "1000"), TypeError, "text"),
    ("speeds not numbers", lambda c: zelbaros.sweep(c, ["a", "b"]), TypeError, "numbers"),
    ("no threads", lambda c: zelbaros.sweep(c, [1000], jobs=0), ValueError, "jobs"),
    ("threads as text", lambda c: zelbaros.sweep(c, [1000], jobs="2"), TypeError, "jobs"),
    ("unbalance off the shaft", lambda c: zelbaros.dynamics(c, [1000], unbalance=[(99, 1e-4)]), ValueError, "node 99"),
    ("no modes", lambda c: zelbaros.dynamics(c, [1000], modes=0), ValueError, "modes"),
    ("bearing without sizes", lambda c: zelbaros.Bearing(), TypeError, "diameter"),
    ("negative diameter", lambda c: plain(diameter=-0.1), ValueError, "diameter"),
    ("empty lobe", lambda c: plain(lobes=[(0, 0)]), ValueError, "lobes"),
    ("five lobes", lambda c: plain(lobes=[(0, 60)] * 5), ValueError, "lobes"),
    ("odd grid", lambda c: plain(grid=(71, 8)), ValueError, "grid"),
    ("unknown keyword", lambda c: plain(colour="red"), TypeError, "colour"),
    ("offsets per lobe", lambda c: plain(offsets=[(0, 0), (0, 0)]), ValueError, "offsets"),
    ("negative load", lambda c: plain().solve(-1.0, 3000), ValueError, "load_N"),
    ("zero speed", lambda c: plain().solve(1000.0, 0.0), ValueError, "speed_rpm"),
    ("NaN direction", lambda c: plain().solve(1000.0, 3000, direction_deg=math.nan), ValueError, "direction"),
    ("empty speeds of a bearing", lambda c: plain().coefficients([], 1000.0), ValueError, "empty"),
    ("missing bearing file", lambda c: zelbaros.Bearing("/nonexistent/X.II1"), zelbaros.CaseError, "BRAK ZBIORU"),
]


@pytest.mark.parametrize("what,action,error,words", CASES, ids=[c[0] for c in CASES])
def test_refused(what, action, error, words):
    case = zelbaros.read_case(DEMO)
    before = (case.speed, case.loads.tolist(), [(s.clearance, s.viscosity, s.grid) for s in case.supports])
    with pytest.raises(error) as e:
        action(case)
    assert words in str(e.value)
    # A refused assignment leaves the case as it was.
    assert before == (case.speed, case.loads.tolist(), [(s.clearance, s.viscosity, s.grid) for s in case.supports])


def test_a_refused_case_names_its_file_and_line(tmp_path):
    case_dir = copy_case("demo", tmp_path)
    path = os.path.join(case_dir, "DAN", "PRZYKLAD.II1")
    lines = open(path).read().split("\n")
    line = next(i for i, text in enumerate(lines) if "E-" in text and i >= 9)  # the data line of group 1
    fields = lines[line].split()
    fields[5] = "-1.0E-4"  # the clearance C
    lines[line] = " " + "  ".join(fields)
    open(path, "w").write("\n".join(lines))
    with pytest.raises(zelbaros.CaseError) as e:
        zelbaros.read_case(case_dir)
    assert (e.value.file, e.value.line) == ("DAN/PRZYKLAD.II1", line + 1)
    assert "C = " in e.value.message and e.value.message in str(e.value)

    with pytest.raises(zelbaros.CaseError) as e:
        zelbaros.read_case(os.path.join(str(tmp_path), "none"))
    assert e.value.file == "DAN/AANAZWA" and e.value.line is None


def test_a_stopped_run_returns_its_result():
    r = zelbaros.run(zelbaros.read_case(os.path.join(EXAMPLES, "pass_limit")))
    assert (r.status, r.stop, r.exit_status) == ("stopped", "pass_limit", 2)
    assert r.message == "" or isinstance(r.message, str)
    assert r.bearings == [] and r.reactions.shape == (0, 2)
