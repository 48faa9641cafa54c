"""A plain bearing without a rotor: its equilibrium at one speed, and its
coefficients over speed on every core, handed over as a bearing element's
keywords."""
import numpy as np

import zelbaros

bearing = zelbaros.Bearing(diameter=0.1, length=0.05, clearance=1e-4, viscosity=0.02)
s = bearing.solve(load_N=2000.0, speed_rpm=3000.0)  # the load pushes the journal down
print("eps %.4f, attitude %.2f deg" % (s.eps, s.attitude_deg))
print("K [N/m] =", s.K.tolist())
print("C [N s/m] =", s.C.tolist())

curve = bearing.coefficients(np.linspace(500.0, 10000.0, 20), load_N=2000.0)
kwargs = curve.bearing_kwargs(n=0)  # the keywords of a rotordynamic bearing element at node 0
print(sorted(kwargs), "over", len(kwargs["frequency"]), "speeds")
