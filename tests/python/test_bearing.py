"""A bearing without a rotor: the plain-bearing rows of the published tables,
the same bearing read from a case's file against the run, and the sweep over
speed against single solves."""

import math
import os
import sys

import numpy as np
import pytest

import zelbaros
from conftest import EXAMPLES, SOURCE

sys.path.insert(0, os.path.join(SOURCE, "validation"))
sys.dont_write_bytecode = True
from tables import FULL  # noqa: E402
import validate  # noqa: E402  (the tolerances and fixed data of the validation)


def table_bearing(row):
    """The bearing of a row as the validation forms it: the film starting at
    the line of largest thickness, the viscosity giving the row's S."""
    lobe = validate.full_segments(row["att"])[0]
    return zelbaros.Bearing(diameter=validate.D, length=row["LD"] * validate.D, clearance=validate.C,
                            viscosity=validate.viscosity(row["S"], row["LD"]), lobes=[lobe],
                            grid=(validate.NPTS, validate.NZ), min_film=validate.HLIM)


@pytest.mark.parametrize("row", FULL, ids=lambda r: "LD%g-eps%g" % (r["LD"], r["eps"]))
def test_solve_reproduces_the_plain_bearing_table(row):
    s = table_bearing(row).solve(validate.W, validate.OBR, direction_deg=-90)
    assert s.status == "finished"
    assert abs(s.eps - row["eps"]) <= validate.TOL_EPS
    assert abs((s.attitude_deg - validate.LOAD_GAM) - row["att"]) <= validate.TOL_ATT
    # The load on the bearing is the one asked for, downward exactly.
    assert s.load.tolist() == [0.0, -validate.W]


def test_a_case_bearing_solved_alone_agrees_with_the_run():
    demo = os.path.join(EXAMPLES, "demo")
    r = zelbaros.run(zelbaros.read_case(demo))
    b = r.bearings[0]
    alone = zelbaros.Bearing(os.path.join(demo, "DAN", "PRZYKLAD.II1"))
    wx, wy = b.load
    s = alone.solve(math.hypot(wx, wy), r_speed(demo), direction_deg=math.degrees(math.atan2(wy, wx)))
    assert s.eps == pytest.approx(b.eps, abs=2e-3)
    np.testing.assert_allclose(s.K, b.K, rtol=0.02, atol=0.02 * np.abs(b.K).max())


def r_speed(case_dir):
    return zelbaros.read_case(case_dir).speed


def test_coefficients_over_speed_are_single_solves_on_any_number_of_threads():
    b = table_bearing(FULL[1])
    speeds = [1000.0, 2000.0, 3000.0, 4000.0]
    calls = []
    c = b.coefficients(speeds, 1000.0, jobs=3, progress=lambda done, total: calls.append((done, total)))
    one = b.coefficients(speeds, 1000.0, jobs=1)
    for k, speed in enumerate(speeds):
        s = b.solve(1000.0, speed)
        assert c.K[k].tolist() == s.K.tolist() == one.K[k].tolist()
        assert c.C[k].tolist() == s.C.tolist()
        assert c.eps[k] == s.eps
    assert c.status == ["finished"] * 4
    assert calls[-1] == (4, 4)
    np.testing.assert_array_equal(c.frequency, np.array(speeds) * math.pi / 30.0)
    kw = c.bearing_kwargs(n=3)
    assert kw["n"] == 3 and kw["kxy"].tolist() == c.K[:, 0, 1].tolist()
    assert sorted(kw) == sorted(["n", "kxx", "kxy", "kyx", "kyy", "cxx", "cxy", "cyx", "cyy", "frequency"])
