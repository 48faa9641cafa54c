// nosno: film force (FX, FY) of a field Q on the grid of the current segment:
// -1/4 of the integrals of Q cos(phi) and Q sin(phi) over the segment and the
// whole bearing length, by Simpson's rule in z and in phi.
//
// In:  Q (static or perturbation pressure), FI1, FI2 (segment ends [rad]);
//      B1 gives the grid and steps.
// Out: FX, FY. Never stops.
#include <cmath>

#include "bearing/axial_integral.hpp"

namespace zelbaros::bearing {

void nosno(Workspace& ws, const Grid& Q, const double& FI1, const double& FI2, double& FX,
           double& FY) {
  const double DFI = ws.b1.DFI;
  const int NFI = ws.b1.NFI;
  const int NFI1 = ws.b1.NFI1;
  Line& WZ = ws.nosno_WZ;

  detail::axial_integral(ws.b1, Q, WZ);

  // Circumferential integral with the direction weights. The end terms take
  // FI1 and FI2 themselves; the inner angles advance by real multipliers.
  double SX = -(WZ(1) * std::cos(FI1) + 4.0 * WZ(2) * std::cos(FI1 + DFI) +
                WZ(NFI1) * std::cos(FI2));
  double SY = -(WZ(1) * std::sin(FI1) + 4.0 * WZ(2) * std::sin(FI1 + DFI) +
                WZ(NFI1) * std::sin(FI2));
  double odd = 2.0;   // multiplier of DFI for node 2k+1
  double even = 3.0;  // multiplier of DFI for node 2k+2
  // Each pair is taken off term by term, node 2k+2 before node 2k+1.
  for (int k = 1; k <= NFI / 2 - 1; ++k) {
    const double fe = FI1 + even * DFI;
    const double fo = FI1 + odd * DFI;
    SX = SX - 4.0 * WZ(2 * k + 2) * std::cos(fe);
    SX = SX - 2.0 * WZ(2 * k + 1) * std::cos(fo);
    SY = SY - 4.0 * WZ(2 * k + 2) * std::sin(fe);
    SY = SY - 2.0 * WZ(2 * k + 1) * std::sin(fo);
    odd = odd + 2.0;
    even = even + 2.0;
  }

  // Simpson's 1/3 times the 1/4 of the force scale.
  FX = SX * DFI * (1.0 / 12.0);
  FY = SY * DFI * (1.0 / 12.0);
}

}  // namespace zelbaros::bearing
