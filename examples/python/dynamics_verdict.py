"""The dynamics of a case over speed: damped modes, the stability threshold,
the critical speeds and the unbalance response, as the JSON of the command."""
import os
import sys

import zelbaros

here = os.path.dirname(os.path.abspath(__file__))
case = zelbaros.read_case(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "demo_disc"))
d = zelbaros.dynamics(case, range(1000, 9001, 1000), modes=4, unbalance=[(3, 1e-4, 0.0)])
print("fields:", ", ".join(d.data))
print("threshold:", d.threshold)
print("critical speeds:", d.critical_speeds)
if "verdict" in d.data:
    print("verdict:", d.verdict)
