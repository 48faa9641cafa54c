// nosno1: S = -1/4 of the integral of a field Q over the current segment and
// the whole bearing length, by Simpson's rule in z and in phi.
//
// In:  Q (a field on the grid of the current segment); B1 gives the grid.
// Out: S. Never stops.
#include "bearing/axial_integral.hpp"

namespace zelbaros::bearing {

void nosno1(Workspace& ws, const Grid& Q, double& S) {
  const double DFI = ws.b1.DFI;
  const int NFI = ws.b1.NFI;
  const int NFI1 = ws.b1.NFI1;
  Line& WZ = ws.nosno1_WZ;

  detail::axial_integral(ws.b1, Q, WZ);

  // Circumferential integral: end nodes, the first inner node, then the pairs
  // term by term, node 2k+1 before node 2k+2.
  double T = WZ(1) + 4.0 * WZ(2) + WZ(NFI1);
  for (int k = 1; k <= NFI / 2 - 1; ++k) {
    T = T + 2.0 * WZ(2 * k + 1);
    T = T + 4.0 * WZ(2 * k + 2);
  }
  S = -T * DFI * (1.0 / 12.0);
}

}  // namespace zelbaros::bearing
