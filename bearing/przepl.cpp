// przepl: the oil flow of the current segment.
//
// In:  P (static pressure of the segment), H (film thickness), LD (LB/D);
//      DFI, DZ, NFI, NFI1, NZ, NZ1 from B1.
// Out: QC, the flow that leaves the segment through both side edges of the
//      bearing, dimensionless (times QS gives m^3/s).
// The axial pressure gradient at the edge line comes from a one-sided
// second-order difference; the edge flow density is integrated along the
// circumference by the trapezoidal rule. Always returns.
#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

namespace {
constexpr double kTwelfth = 1.0 / 12.0;  // the double nearest 1/12
}

void przepl(Workspace& ws, const Grid& P, const Line& H, const double& LD, double& QC) {
  const B1& b1 = ws.b1;
  Line& QZ = ws.przepl_QZ;
  const int NZ = b1.NZ;
  const int NZ1 = b1.NZ1;

  // 1. Edge flow density at every circumferential node.
  const double r2dz = 1 / (2 * b1.DZ);
  for (int k = 1; k <= b1.NFI1; ++k) {
    const double g = (3 * P(k, NZ1) - 4 * P(k, NZ) + P(k, NZ - 1)) * r2dz;
    const double h3 = (H(k) * H(k)) * H(k);
    QZ(k) = -kTwelfth * h3 * g;
  }

  // 2. Trapezoidal rule along the circumference, a running total.
  double S = 0.0;
  for (int k = 1; k <= b1.NFI; ++k) S = S + 0.5 * b1.DFI * (QZ(k) + QZ(k + 1));

  // 3. Both halves of the bearing length.
  const double rld = 1 / LD;
  QC = 0.5 * (rld * rld) * S;
}

}  // namespace zelbaros::bearing
