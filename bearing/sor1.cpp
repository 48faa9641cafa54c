// sor1: perturbation pressure field of one segment by successive
// over-relaxation on the coefficients of the static field.
//
// In:  P (static solution of sor for the same segment), AP, AM, AZ, OMEGA
//      (B2 as the static solution left it), RHS (perturbation right-hand side
//      per node I, used on every axial line); B1 gives the grid, ACC, IMAX.
// In/out: PP (boundary and starting values in, solution out). The
//      perturbation stays 0 wherever P is exactly 0 and is not clamped.
// Stops the run (common::RunStopped) when IMAX - 1 sweeps do not converge.
#include <cstddef>

#include "bearing/sweep.hpp"

namespace zelbaros::bearing {

void sor1(Workspace& ws, Grid& PP, const Grid& P, const Line& AP, const Line& AM,
          const double& AZ, const Line& RHS, const double& OMEGA) {
  const int NFI1 = ws.b1.NFI1;
  const int NZ1 = ws.b1.NZ1;
  const int IMAX = ws.b1.IMAX;
  double* const pp = PP.a;
  const double* const ps = P.a;
  double* const pold = ws.sor1_POLD.a;

  // 1. Previous iterate.
  detail::copy_grid(pold, pp, NFI1, NZ1);

  for (int IP = 1;;) {
    // 2. One sweep; the perturbation stays zero where the static field is
    // cavitated, and is not clamped elsewhere.
    detail::sweep(ws, pp, pold, AP, AM, AZ, RHS, OMEGA,
                  [ps](std::ptrdiff_t n, double v) { return ps[n] == 0.0 ? 0.0 : v; });

    // 3. Convergence on the mid-plane row only.
    if (detail::midplane_converged(ws, pp, pold)) return;

    // 4. Next sweep, until IP reaches IMAX.
    detail::copy_grid(pold, pp, NFI1, NZ1);
    IP = IP + 1;
    if (IP >= IMAX) break;
  }

  // 5. No recovery: stop.
  throw common::RunStopped{zelbaros::StopKind::PerturbationSolver, 0};
}

}  // namespace zelbaros::bearing
