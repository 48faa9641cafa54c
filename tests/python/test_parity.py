"""The module's numbers are the program's: a run against the result file of
`zelbaros run --report` on every example, a sweep against the command's
table, the dynamics against its JSON."""

import json

import numpy as np
import pytest

import zelbaros
from conftest import CASES, command, copy_case, written


@pytest.mark.parametrize("name", CASES)
def test_run_equals_the_result_file(name, tmp_path):
    case_dir = copy_case(name, tmp_path)
    status, _, _ = command("run", "--report", "--quiet", "-C", case_dir)
    text = written(case_dir, ".json")
    r = zelbaros.run(zelbaros.read_case(case_dir))
    assert r.exit_status == status
    assert r.to_json() == text

    # The attributes carry the same doubles as the file.
    j = json.loads(text)
    assert r.status == j["outcome"]["status"]
    if r.status != "finished":
        assert r.stop == j["outcome"]["stop"]["kind"]
        assert r.bearings == [] and r.nodes.shape == (0, 4)
        return
    assert r.stop is None
    for b, jb in zip(r.bearings, j["bearings"], strict=True):
        assert (b.eps, b.position.tolist()) == (jb["EPS"], [jb["x_m"], jb["y_m"]])
        k, c = jb["stiffness_N_per_m"], jb["damping_N_s_per_m"]
        assert b.K.tolist() == [[k["kxx"], k["kxy"]], [k["kyx"], k["kyy"]]]
        assert b.C.tolist() == [[c["cxx"], c["cxy"]], [c["cyx"], c["cyy"]]]
        assert b.friction_power_W == jb["characteristics"]["GM_kW"] * 1000.0
        assert b.min_film_m == jb["characteristics"]["HMIN_m"]
    nodes = np.array([[n["UX_m"], n["FX_rad"], n["UY_m"], n["FY_rad"]] for n in j["nodes"]])
    assert np.array_equal(r.nodes, nodes)


def test_sweep_table_equals_the_command(tmp_path):
    # three_supports stops at some of these speeds: stopped rows are compared too.
    case_dir = copy_case("three_supports", tmp_path)
    command("sweep", "--speed", "500:6000:500", "-C", case_dir)
    table = written(case_dir, ".sweep.csv")
    s = zelbaros.sweep(zelbaros.read_case(case_dir), np.arange(500.0, 6001.0, 500.0), jobs=3)
    out = tmp_path / "table.csv"
    s.to_csv(out)
    assert out.read_bytes() == table.encode()

    # Columns per support, under the table's names, with the same doubles.
    rows = [r.split(",") for r in table.splitlines()[1:]]
    col = s.columns.index("kxy")
    for support in range(1, len(s.nodes) + 1):
        b = s.bearing(support)
        expected = [float(r[col]) if r[col] else np.nan for r in rows if r[2] == str(support)]
        np.testing.assert_array_equal(b["kxy"], expected)
        assert len(b["speed_rpm"]) == len(s.speeds)


def test_dynamics_equals_its_json(tmp_path):
    case_dir = copy_case("demo_disc", tmp_path)
    command("dynamics", "--speed", "1000:9000:2000", "--unbalance", "3:1e-4:0", "-C", case_dir)
    text = written(case_dir, ".dynamics.json")
    d = zelbaros.dynamics(zelbaros.read_case(case_dir), [1000, 3000, 5000, 7000, 9000],
                          unbalance=[(3, 1e-4, 0.0)])
    assert d.to_json() == text
    assert d.threshold == json.loads(text)["threshold"]


def test_dynamics_verdict_equals_the_commands(tmp_path):
    case_dir = copy_case("demo_disc", tmp_path)
    command("dynamics", "--speed", "2000:4000:500", "--unbalance", "5:1e-4", "--operating", "3000",
            "--range", "2800:3300", "--min-log-dec", "0.2", "--running-clearance", "5:200", "-C", case_dir)
    text = written(case_dir, ".dynamics.json")
    case = zelbaros.read_case(case_dir)
    d = zelbaros.dynamics(case, [2000, 2500, 3000, 3500, 4000], unbalance=[(5, 1e-4)], operating=3000,
                          range=(2800, 3300), min_log_dec=0.2, running_clearance=[(5, 200)])
    assert d.to_json() == text
    assert d.verdict["range_rpm"] == [2800.0, 3300.0]
    for kwargs, match in [({"operating": 5000, "range": (2800, 3300)}, "outside the range"),
                          ({"range": (3300, 2800)}, "min <= max"),
                          ({"running_clearance": [(99, 200)]}, "not a node"),
                          ({"running_clearance": [(5, 0)]}, "above 0"),
                          ({"min_log_dec": float("nan")}, "not a number")]:
        with pytest.raises(ValueError, match=match):
            zelbaros.dynamics(case, [3000], **kwargs)
