"""A case over speed into the sweep table (CSV), and a figure of the direct
stiffnesses where matplotlib is installed."""
import os
import sys

import numpy as np

import zelbaros

here = os.path.dirname(os.path.abspath(__file__))
case_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "three_supports")
out = sys.argv[2] if len(sys.argv) > 2 else "."
case = zelbaros.read_case(case_dir)
s = zelbaros.sweep(case, np.arange(1000.0, 6001.0, 500.0))
s.to_csv(os.path.join(out, "sweep.csv"))
print(s, "stopped at", s.stopped.tolist())
try:
    import matplotlib
    matplotlib.use("Agg")  # files only
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit(0)
for support in range(1, len(s.nodes) + 1):
    b = s.bearing(support)
    plt.plot(b["speed_rpm"], b["kyy"], marker="o", label="support %d kyy" % support)
plt.xlabel("speed [rev/min]")
plt.ylabel("stiffness [N/m]")
plt.legend()
plt.savefig(os.path.join(out, "sweep_kyy.png"))
