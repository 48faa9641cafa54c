"""Reference values from the published finite-bearing tables.

FULL: full 360-degree plain bearing with the Reynolds cavitation condition, the
film starting at the line of largest film thickness (the 1958 design tables).
S = (R/C)^2 ETA N / P, N in rev/s, P = W/(L D); attitude in degrees from the
load line to the line of centres.

GROOVED: two-axial-groove bearing, L/D = 0.5, 160-degree lands between
20-degree grooves at the horizontal split, vertical load (coefficient tables of
the late 1970s). Frame: x along the load, y 90 degrees ahead in the direction
of rotation; film force F = -K q - B dq/dt; K in units of W/C, B in units of
W/(C OMEGA). The table gives Bxy = Byx.
"""

FULL = [
    {"LD": 1.0, "eps": 0.2, "S": 0.631, "att": 74.02},
    {"LD": 1.0, "eps": 0.4, "S": 0.264, "att": 63.10},
    {"LD": 1.0, "eps": 0.6, "S": 0.121, "att": 50.58},
    {"LD": 1.0, "eps": 0.8, "S": 0.0446, "att": 36.24},
    {"LD": 1.0, "eps": 0.9, "S": 0.0188, "att": 26.45},
    {"LD": 0.5, "eps": 0.6, "S": 0.319, "att": 48.14},
    {"LD": 0.5, "eps": 0.8, "S": 0.0923, "att": 33.31},
    {"LD": 0.5, "eps": 0.9, "S": 0.0313, "att": 23.66},
]


def _g(S, eps, att, kxx, kxy, kyx, kyy, bxx, bxy, byy):
    return {"S": S, "eps": eps, "att": att,
            "K": {"xx": kxx, "xy": kxy, "yx": kyx, "yy": kyy},
            "B": {"xx": bxx, "xy": bxy, "yx": bxy, "yy": byy}}


GROOVED = [
    _g(1.656, 0.244, 65.85, 1.69, 5.06, -2.20, 1.95, 9.93, 2.15, 4.80),
    _g(0.917, 0.372, 57.45, 2.12, 4.01, -1.30, 1.85, 7.70, 2.06, 3.23),
    _g(0.580, 0.477, 51.01, 2.67, 3.70, -0.78, 1.75, 6.96, 1.94, 2.40),
    _g(0.379, 0.570, 45.43, 3.33, 3.64, -0.43, 1.68, 6.76, 1.87, 1.89),
    _g(0.244, 0.655, 40.25, 4.21, 3.74, -0.13, 1.64, 6.87, 1.82, 1.54),
    _g(0.151, 0.734, 35.20, 5.48, 3.98, 0.15, 1.61, 7.26, 1.79, 1.27),
]
