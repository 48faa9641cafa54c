// dane: a support's bearing ready for its searches at one shaft speed.
//
// In:  data (the bearing data file as read), OBR (shaft speed [rev/min],
//      never 0: the case data refuse it).
// Out: B: the values of the file with the lobe angles FIP and the direction
//      tolerance TOLG in radians, and the dimensionless scales DEG, LD, FS,
//      PS, PZB, GMS, QS, KS, BS, HMIN.
// Never stops. What depends on the load (W0, ALFA) is formed by obciazenie
// at every search.
#include <cmath>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

void dane(const zelbaros::BearingData& data, const double& OBR, Bearing& B) {
  // 1. The values of the file.
  B.X0 = data.X0;
  B.Y0 = data.Y0;
  B.C = data.C;
  B.LB = data.LB;
  B.NSEG = data.NSEG;
  for (int k = 1; k <= 4; ++k) {
    B.FIP(k, 1) = data.seg[k - 1].FI1;
    B.FIP(k, 2) = data.seg[k - 1].FI2;
    B.OFF(k, 1) = data.seg[k - 1].OFF1;
    B.OFF(k, 2) = data.seg[k - 1].OFF2;
    B.NPTS(k) = data.seg[k - 1].NPTS;
  }
  B.NZ = data.NZ;
  B.ACC = data.ACC;
  B.IMAX = data.IMAX;
  B.DEPS = data.DEPS;
  B.TOLW = data.TOLW;
  B.ISOM = data.ISOM;
  B.TOLG = data.TOLG;
  B.ITGMAX = data.ITGMAX;
  B.RELAX = data.RELAX;
  const double ETA = data.ETA, D = data.D, LB = data.LB, C = data.C, PZ = data.PZ;

  // 2.-3. Film floor, degrees to radians, length-to-diameter ratio.
  const double PI = 4.0 * std::atan(1.0);
  B.HMIN = data.HLIM / C;
  B.DEG = PI / 180.0;
  B.LD = LB / D;

  // 4. Angles into radians.
  for (int k = 1; k <= B.NSEG; ++k) {
    B.FIP(k, 1) = B.FIP(k, 1) * B.DEG;
    B.FIP(k, 2) = B.FIP(k, 2) * B.DEG;
  }
  B.TOLG = B.TOLG * B.DEG;

  // 5. Angular speed, relative clearance, radius.
  const double OMR = PI * OBR / 30.0;
  const double PSI = 2.0 * C / D;
  const double R = D / 2.0;

  // 6. Force scale.
  B.FS = D * LB * ETA * OMR / (PSI * PSI);

  // 8. Pressure, supply, friction-power, flow, stiffness and damping scales.
  // In GMS the squares OMR^2 and R^2 are formed first and then enter the
  // product from the left.
  B.PS = ETA * OMR / (PSI * PSI);
  B.PZB = PZ / B.PS;
  B.GMS = ETA * (OMR * OMR) * (R * R) * LB * D / (1000.0 * C);
  B.QS = OMR * D * LB * C;
  B.KS = 2.0 * LB * ETA * OMR / (PSI * PSI * PSI);
  B.BS = 2.0 * LB * ETA / (PSI * PSI * PSI);
}

}  // namespace zelbaros::bearing
