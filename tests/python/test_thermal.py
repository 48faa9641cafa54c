"""Runs at the running temperature: the same result file as the command's
--thermal, the heat balance per bearing, and the oil's attributes checked on
assignment."""

import os

import pytest

import zelbaros
from conftest import command, copy_case, written

OIL = "Olej ISO VG 46\n" + " \n" * 8 + " 46  40.  0.04  100.  0.0068  870.  2000.  40.  0.2  0.5\n"


@pytest.fixture
def oiled(tmp_path):
    case_dir = copy_case("demo", tmp_path)
    with open(os.path.join(case_dir, "DAN", "PRZYKLAD.OLE"), "w") as f:
        f.write(OIL)
    return case_dir


def test_a_thermal_run_equals_the_commands(oiled):
    status, _, _ = command("run", "--report", "--thermal", "--quiet", "-C", oiled)
    case = zelbaros.read_case(oiled, oil=True)
    r = zelbaros.run(case, thermal=True)
    assert r.exit_status == status == 0
    assert r.to_json() == written(oiled, ".json")
    for b in r.bearings:
        t = b.thermal
        assert t["T_in"] >= case.oil.supply_temperature and t["T_out"] > t["T_in"]
        # the viscosity of the last pass, whose effective temperature moved by less than 0.05 K since
        assert t["viscosity"] == pytest.approx(case.oil.viscosity_at(t["T_eff"]), rel=1e-3)
    # Without thermal the oil changes nothing.
    assert zelbaros.run(case).to_json() == zelbaros.run(zelbaros.read_case(oiled)).to_json()


def test_oil_attributes_are_checked(oiled):
    case = zelbaros.read_case(oiled, oil=True)
    case.oil.supply_temperature = 50.0
    assert case.oil.supply_temperature == 50.0
    for name, value in [("supply_temperature", -300.0), ("carry_over", 1.0), ("effective_factor", 2.0),
                        ("specific_heat", 0.0), ("density", float("nan"))]:
        with pytest.raises(ValueError, match="oil." + name):
            setattr(case.oil, name, value)
    with pytest.raises(ValueError, match="one per support"):
        case.oil.supply_temperatures = [40.0]
    case.oil.supply_temperatures = [40.0, 45.0]
    assert case.oil.supply_temperatures == [40.0, 45.0]
    # A case read without its oil runs only isothermal.
    plain = zelbaros.read_case(oiled)
    assert plain.oil is None
    with pytest.raises(ValueError, match="oil=True"):
        zelbaros.run(plain, thermal=True)


def test_thermal_studies_equal_the_commands(oiled, tmp_path):
    status, _, _ = command("sweep", "--thermal", "--speed", "2000:4000:1000", "-C", oiled)
    assert status == 0
    case = zelbaros.read_case(oiled, oil=True)
    s = zelbaros.sweep(case, [2000.0, 3000.0, 4000.0], jobs=2, thermal=True)
    out = tmp_path / "table.csv"
    s.to_csv(out)
    assert out.read_bytes() == written(oiled, ".sweep.csv").encode()
    assert "T_eff_C" in s.columns
    # The dynamics at the running temperature is not the isothermal one.
    warm = zelbaros.dynamics(case, [3000.0], thermal=True)
    cold = zelbaros.dynamics(case, [3000.0])
    assert warm.points[0]["modes"] != cold.points[0]["modes"]
    with pytest.raises(ValueError, match="oil=True"):
        zelbaros.sweep(zelbaros.read_case(oiled), [3000.0], thermal=True)
    with pytest.raises(ValueError, match="oil=True"):
        zelbaros.dynamics(zelbaros.read_case(oiled), [3000.0], thermal=True)
