"""A first run from Python: read the demo case, run it, print each bearing."""
import os
import sys

import zelbaros

here = os.path.dirname(os.path.abspath(__file__))
case = zelbaros.read_case(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "demo"))
result = zelbaros.run(case)
print(case.name, result.status)
for b in result.bearings:
    print("support %d (node %d): eps %.4f, attitude %.2f deg, min film %.3g m"
          % (b.support, b.node, b.eps, b.attitude_deg, b.min_film_m))
    print("  K [N/m] =", b.K.tolist())
