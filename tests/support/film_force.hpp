// The film force of a bearing evaluated apart from the searches: the
// reference that equilibria (the film carries its load) and stiffness (minus
// the force's derivative) are checked against.
#pragma once

#include <cmath>

#include "tests/support/bearing_routines.hpp"

namespace zelbaros::test_support {

// The film force [N] on the journal at (eps, gam [rad]) from szczel and
// nosrey of every lobe, summed here and scaled by the force scale of the
// bearing data: an evaluation that shares no code with the searches.
inline void film_force(const zelbaros::BearingData& d, double obr, double eps, double gam,
                       double& fx, double& fy) {
  Rig rig;
  const Scales sc(d, obr);
  const double psi = 2 * d.C / d.D;
  const double ps = d.ETA * (kPi * obr / 30) / (psi * psi);
  fx = fy = 0.0;
  for (int i = 0; i < d.NSEG; ++i) {
    const Segment s{d.seg[i].FI1 * kDeg, d.seg[i].FI2 * kDeg, d.seg[i].NPTS, d.NZ,
                    d.LB / d.D,          d.PZ / ps,           d.ACC,          d.IMAX};
    zelbaros::common::Line H, DH;
    zelbaros::common::Grid P;
    double FX = 0.0, FY = 0.0;
    set_grid(rig.ws, s.fi1, s.fi2, s.nfi, s.nz, s.acc, s.imax);
    zelbaros::bearing::szczel(rig.ws, eps, gam, d.seg[i].OFF1, d.seg[i].OFF2, s.fi1, rig.ws.b1.DFI,
                    rig.ws.b1.NFI1, H, DH, d.HLIM / d.C);
    zelbaros::bearing::nosrey(rig.ws, s.fi1, s.fi2, s.ld, H, DH, P, FX, FY, s.pzb);
    fx += sc.FS * FX;
    fy += sc.FS * FY;
  }
}

// The same with the journal's centre at (x, y) [m] from the bearing centre.
inline void film_force_at(const zelbaros::BearingData& d, double obr, double x, double y,
                          double& fx, double& fy) {
  film_force(d, obr, std::hypot(x, y) / d.C, std::atan2(y, x), fx, fy);
}

}  // namespace zelbaros::test_support
