// tarcie: the friction of the current segment.
//
// In:  P (static pressure of the segment), H (film thickness); DFI, DZ, NFI,
//      NFI1, NZ, NZ1 from B1.
// Out: GM, the segment friction, dimensionless (times GMS gives kW, both
//      halves of the bearing).
// The wall shear (Poiseuille part H dP/dphi plus Couette part 2/H, cavitated
// nodes included) is integrated by the trapezoidal rule along the
// circumference and then across the axial lines. Always returns.
#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

void tarcie(Workspace& ws, const Grid& P, const Line& H, double& GM) {
  const B1& b1 = ws.b1;
  Grid& TAU = ws.tarcie_TAU;
  FVec<double, 9>& S = ws.tarcie_S;
  const double DFI = b1.DFI;
  const int NFI = b1.NFI;
  const int NFI1 = b1.NFI1;

  // 1. Shear at every node: central differences inside, one-sided at the ends.
  for (int J = 1; J <= b1.NZ1; ++J) {
    for (int k = 1; k <= NFI1; ++k) {
      double d;
      if (k == 1) {
        d = (P(2, J) - P(1, J)) / DFI;
      } else if (k == NFI1) {
        d = (P(NFI1, J) - P(NFI, J)) / DFI;
      } else {
        d = (P(k + 1, J) - P(k - 1, J)) / (2 * DFI);
      }
      TAU(k, J) = H(k) * d + 2 / H(k);
    }
  }

  // 2. Along the circumference, per axial line.
  for (int J = 1; J <= b1.NZ1; ++J) {
    double s = 0.0;
    for (int k = 1; k <= NFI; ++k) s = s + 0.5 * DFI * (TAU(k, J) + TAU(k + 1, J));
    S(J) = s;
  }

  // 3. Across the axial lines.
  double T = 0.0;
  for (int J = 1; J <= b1.NZ; ++J) T = T + 0.5 * b1.DZ * (S(J) + S(J + 1));

  // 4.
  GM = 0.25 * T;
}

}  // namespace zelbaros::bearing
