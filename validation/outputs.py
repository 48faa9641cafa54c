"""Readers of the result files that the validation needs (.EPK, .GAB, .CHI).

Every file opens with a heading of nine records; then one record per support,
laid out in fixed columns:
  .EPK  6X,F7.5,5X,F7.3                                   EPS, GAM [deg]
  .GAB  8(E9.3,1X)        GAM11 GAM12 GAM21 GAM22 BETA11 BETA12 BETA21 BETA22
  .CHI  2X,F6.4,5X,F6.2,5X,F6.2,5X,E9.4,2X,E9.4,2X,E9.4,4X,E9.4
                          EPS, GAM, FI [deg], GM [kW], QC [m3/s], PMAX [Pa], HMIN [m]
A field that the writer filled with asterisks (value too wide) is refused.
"""

HEADING = 9

CHI_FIELDS = (("EPS", 2, 8), ("GAM", 13, 19), ("FI", 24, 30), ("GM", 35, 44),
              ("QC", 46, 55), ("PMAX", 57, 66), ("HMIN", 70, 79))


def _number(text, where):
    t = text.strip()
    if not t or "*" in t:
        raise ValueError("%s: no number in field %r" % (where, text))
    return float(t)


def _records(path):
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    if len(lines) < HEADING:
        raise ValueError("%s: heading incomplete (%d records)" % (path, len(lines)))
    return [(HEADING + 1 + k, line) for k, line in enumerate(lines[HEADING:]) if line.strip()]


def read_epk(path):
    """[(EPS, GAM in degrees)] per support."""
    out = []
    for n, line in _records(path):
        where = "%s:%d" % (path, n)
        out.append((_number(line[6:13], where), _number(line[18:25], where)))
    return out


def read_gab(path):
    """[[GAM11, GAM12, GAM21, GAM22, BETA11, BETA12, BETA21, BETA22]] per support."""
    out = []
    for n, line in _records(path):
        where = "%s:%d" % (path, n)
        out.append([_number(line[10 * k:10 * k + 9], where) for k in range(8)])
    return out


def read_chi(path):
    """[{EPS, GAM, FI, GM, QC, PMAX, HMIN}] per support."""
    out = []
    for n, line in _records(path):
        where = "%s:%d" % (path, n)
        out.append({name: _number(line[a:b], where) for name, a, b in CHI_FIELDS})
    return out
