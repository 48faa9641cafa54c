// sor: static pressure field of one segment by successive over-relaxation,
// negative pressures set to zero (cavitation).
//
// In:  AP, AM, AZ (coefficients of B2), RHS (right-hand side per node I);
//      B1 gives the grid, ACC and IMAX.
// In/out: P (boundary values set by the caller and kept, interior starting
//      values in, solution out); OMEGA (lowered when an attempt fails).
// When an attempt does not converge within IMAX - 1 sweeps it is announced
// and repeated from a zero interior with OMEGA = 0.5, 0.1, 0.02; after the
// fourth failure the run stops (common::RunStopped). Each failed attempt is
// reported to the observer.
#include <cstddef>

#include "bearing/sweep.hpp"

namespace zelbaros::bearing {

void sor(Workspace& ws, Grid& P, const Line& AP, const Line& AM, const double& AZ,
         const Line& RHS, double& OMEGA) {
  const int NFI = ws.b1.NFI;
  const int NFI1 = ws.b1.NFI1;
  const int NZ = ws.b1.NZ;
  const int NZ1 = ws.b1.NZ1;
  const int IMAX = ws.b1.IMAX;
  double* const p = P.a;
  double* const pold = ws.sor_POLD.a;

  // 1. First attempt with the OMEGA of nosrey.
  int IOMEG = 0;
  for (;;) {
    // 2. Start of an attempt. A retry starts from a zero interior; the segment
    // ends and the edge keep what the caller put there.
    if (IOMEG != 0) {
      for (int J = 1; J <= NZ; ++J) {
        for (int I = 2; I <= NFI; ++I) P(I, J) = 0.0;
      }
    }
    detail::copy_grid(pold, p, NFI1, NZ1);
    const double omega = OMEGA;

    for (int IP = 1;;) {
      // 3. One sweep; negative pressures are set to zero.
      detail::sweep(ws, p, pold, AP, AM, AZ, RHS, omega,
                    [](std::ptrdiff_t, double v) { return v < 0.0 ? 0.0 : v; });

      // 4. Convergence on the mid-plane row only.
      if (detail::midplane_converged(ws, p, pold)) return;

      // 5. Next sweep, until IP reaches IMAX (IMAX - 1 sweeps per attempt).
      // The test reads >= so that an IMAX below 2 ends the attempt as well.
      detail::copy_grid(pold, p, NFI1, NZ1);
      IP = IP + 1;
      if (IP >= IMAX) break;
    }

    // 6. The attempt failed: announce it, lower OMEGA or stop.
    if (ws.observer != nullptr) ws.observer->pressure_retry(IOMEG);
    switch (IOMEG) {
      case 0:
        OMEGA = 0.5;
        IOMEG = 1;
        break;
      case 1:
        OMEGA = 0.2 * OMEGA;
        IOMEG = 2;
        break;
      case 2:
        OMEGA = 0.2 * OMEGA;
        IOMEG = 3;
        break;
      default:
        throw common::RunStopped{zelbaros::StopKind::PressureSolver, 0};
    }
  }
}

}  // namespace zelbaros::bearing
