"""zelbaros: the static equilibrium of a rotor in oil-film journal bearings,
sweeps over speed, single bearings and the rotor's dynamics, from Python.

Every number comes from the zelbaros library itself (the same as the
`zelbaros` command's files, bit for bit); this package hands it over as
numpy arrays. Frame: x horizontal, y up, the shaft turning from x towards y;
a bearing's force on the journal is F = -K x - C xdot.
"""

import csv
import io
import json
import math

import numpy as np

from ._core import (  # noqa: F401
    __version__,
    Bearing,
    BearingCurve,
    BearingState,
    Case,
    CaseError,
    Oil,
    Result,
    Support,
    read_case,
    run,
)
from . import _core

__all__ = [
    "__version__", "Bearing", "BearingCurve", "BearingState", "Case", "CaseError", "Dynamics", "Oil",
    "Result", "Support", "Sweep", "dynamics", "read_case", "run", "sweep",
]

_COEFFICIENTS = ("kxx", "kxy", "kyx", "kyy", "cxx", "cxy", "cyx", "cyy")


def _number(text):
    return float(text) if text != "" else math.nan


class Sweep:
    """A case over speed: one table row per speed and support, as the
    `zelbaros sweep` command's NAZWA.sweep.csv, with its columns as arrays."""

    def __init__(self, core):
        self._core = core
        self._text = core.csv()
        rows = list(csv.reader(io.StringIO(self._text, newline="")))
        self.columns = rows[0]
        self._rows = rows[1:]
        self.speeds = core.speeds
        self.status = core.statuses
        self.messages = core.messages
        self.nodes = core.nodes

    @property
    def stopped(self):
        """Speeds [rev/min] whose run did not finish."""
        return np.array([s for s, st in zip(self.speeds, self.status) if st != "finished"])

    def bearing(self, support):
        """Every column of the table for one support (1-based), over speed:
        numpy arrays of floats (NaN where a point stopped), `outcome` and
        `message` as lists of texts."""
        if not isinstance(support, int) or isinstance(support, bool):
            raise TypeError("support: give the support's number, 1 to %d" % len(self.nodes))
        if not 1 <= support <= len(self.nodes):
            raise ValueError("support: %r; the case has supports 1 to %d" % (support, len(self.nodes)))
        rows = [r for r in self._rows if r[2] == str(support)]
        out = {}
        for k, name in enumerate(self.columns):
            values = [r[k] for r in rows]
            if name in ("outcome", "message"):
                out[name] = values
            elif name in ("support", "node"):
                out[name] = np.array([int(v) for v in values])
            else:
                out[name] = np.array([_number(v) for v in values])
        return out

    def to_csv(self, path):
        """Writes the table, byte for byte the command's, whole or not at all."""
        self._core.write_csv(path)

    def csv_text(self):
        return self._text

    def to_json(self):
        """The text of the command's NAZWA.sweep.json."""
        return self._core.json()

    def to_pandas(self):
        """The table as a pandas DataFrame (pandas must be installed)."""
        import pandas  # only where it is installed

        return pandas.read_csv(io.StringIO(self._text), keep_default_na=False,
                               na_values={c: [""] for c in self.columns if c not in ("outcome", "message")})

    def bearing_kwargs(self, support, n=None):
        """The keywords of a rotordynamic bearing element for one support:
        n (its node, counted from 0 unless given), kxx ... cyy over speed
        and frequency [rad/s]. Refuses a support with stopped speeds, across
        which an element would interpolate values never computed."""
        cols = self.bearing(support)
        gaps = [s for s, o in zip(cols["speed_rpm"], cols["outcome"]) if o != "finished"]
        if gaps:
            raise ValueError("support %d has no coefficients at %s rev/min; not handing over a table with gaps"
                             % (support, ", ".join("%g" % g for g in gaps)))
        out = {"n": int(cols["node"][0]) - 1 if n is None else n}
        for name in _COEFFICIENTS:
            out[name] = cols[name].copy()
        out["frequency"] = cols["frequency"].copy()
        return out

    def __repr__(self):
        return "<zelbaros.Sweep %d speeds, %d stopped>" % (len(self.speeds), len(self.stopped))


def sweep(case, speeds, jobs=None, search="standard", progress=None, thermal=False):
    """Runs `case` at every speed [rev/min] on `jobs` threads (default: every
    core); `progress(done, total)` is called as points end. Ctrl-C stops it
    (KeyboardInterrupt). With `thermal`, every point at its running
    temperature (the case read with read_case(path, oil=True))."""
    return Sweep(_core._sweep(case, speeds, jobs=jobs, search=search, progress=progress, thermal=thermal))


class Dynamics:
    """The dynamics of a case over speed, as `zelbaros dynamics` writes
    NAZWA.dynamics.json: `data` is that JSON as Python values."""

    def __init__(self, core):
        self._core = core
        self.data = json.loads(core.json)

    def to_json(self):
        return self._core.json

    def modes_csv(self):
        return self._core.csv

    def unbalance_csv(self):
        return self._core.unbalance_csv

    def __getattr__(self, name):
        # threshold, critical_speeds, points, verdict, ...: the JSON's own fields.
        data = self.__dict__.get("data")
        if data is not None and name in data:
            return data[name]
        raise AttributeError("Dynamics has no field %r (fields: %s)" % (name, ", ".join(data or ())))

    def __repr__(self):
        return "<zelbaros.Dynamics %s>" % ", ".join(self.data)


def dynamics(case, speeds, modes=6, unbalance=(), jobs=None, search="standard", progress=None,
             thermal=False, operating=None, range=None, min_log_dec=0.1, running_clearance=()):
    """Damped modes at every speed, the stability threshold, the critical
    speeds and, with `unbalance` [(node, amount_kg_m, phase_deg), ...], the
    response; Ctrl-C stops it (KeyboardInterrupt). With `thermal`, every
    static solution at its running temperature. The verdict is judged at
    `operating` [rev/min] (default the case's speed) over `range`
    (min_rpm, max_rpm) (default the operating speed alone), against
    `min_log_dec` and the `running_clearance` [(node, microns), ...]
    (diametral), as the command's --operating, --range, --min-log-dec and
    --running-clearance."""
    return Dynamics(_core._dynamics(case, speeds, modes=modes, unbalance=list(unbalance), jobs=jobs,
                                    search=search, progress=progress, thermal=thermal,
                                    operating=operating, range=range, min_log_dec=min_log_dec,
                                    running_clearance=list(running_clearance)))


def _curve_kwargs(self, n):
    """The keywords of a rotordynamic bearing element at node `n` over the
    curve's speeds; refuses a curve with stopped speeds."""
    gaps = [s for s, st in zip(self.speeds, self.status) if st != "finished"]
    if gaps:
        raise ValueError("no coefficients at %s rev/min; not handing over a curve with gaps"
                         % ", ".join("%g" % g for g in gaps))
    K, C = self.K, self.C
    out = {"n": n}
    for name in _COEFFICIENTS:
        i, j = "xy".index(name[1]), "xy".index(name[2])
        out[name] = (K if name[0] == "k" else C)[:, i, j].copy()
    out["frequency"] = self.frequency
    return out


BearingCurve.bearing_kwargs = _curve_kwargs
