// sor1: perturbation pressure field of one segment by successive
// over-relaxation on the coefficients of the static field.
//
// In:  P (static solution of sor for the same segment), AP, AM, AZ, OMEGA
//      (B2 as the static solution left it), RHS (perturbation right-hand side
//      per node I, used on every axial line); B1 gives the grid, ACC, IMAX.
// In/out: PP (boundary and starting values in, solution out). The
//      perturbation stays 0 wherever P is exactly 0 and is not clamped.
// Stops the run (status 2) when IMAX - 1 sweeps do not converge.
#include <cmath>
#include <cstring>
#include <string_view>

#include "bearing/bearing.hpp"

namespace bearing {

namespace {

constexpr int LDP = common::kGridI;  // leading dimension of the grid

constexpr std::string_view kStop = R"(//30X,"OBLICZENIA PRZERWANO - IP=IMAX -- SOR1"//)";

// Copies nodes I = 1..NFI1, J = 1..NZ1 of one grid into another.
inline void copy_grid(double* to, const double* from, int NFI1, int NZ1) {
  for (int j = 0; j < NZ1; ++j) {
    std::memcpy(to + j * LDP, from + j * LDP, sizeof(double) * static_cast<std::size_t>(NFI1));
  }
}

}  // namespace

void sor1(Workspace& ws, Grid& PP, const Grid& P, const Line& AP, const Line& AM,
          const double& AZ, const Line& RHS, const double& OMEGA) {
  const int NFI = ws.b1.NFI;
  const int NFI1 = ws.b1.NFI1;
  const int NZ = ws.b1.NZ;
  const int NZ1 = ws.b1.NZ1;
  const int IMAX = ws.b1.IMAX;
  const double ACC = ws.b1.ACC;
  const double az = AZ;
  const double omega = OMEGA;
  double* const pp = PP.a;
  const double* const ps = P.a;
  double* const pold = ws.sor1_POLD.a;
  const long long per_sweep = static_cast<long long>(NFI - 1) * NZ;

  // 1. Previous iterate.
  copy_grid(pold, pp, NFI1, NZ1);

  for (int IP = 1;;) {
    // 2. One sweep in the order of sor; a cavitated static node keeps the
    // perturbation at 0. `up` carries PP(I, J+1) just written.
    for (int I = NFI; I >= 2; --I) {
      const double ap = AP(I);
      const double am = AM(I);
      const double rhs = RHS(I);
      double* const c = pp + (I - 1);
      const double* const o = pold + (I - 1);
      const double* const s = ps + (I - 1);
      double up = c[NZ * LDP];
      for (int J = NZ; J >= 2; --J) {
        const int k = (J - 1) * LDP;
        const double G = -ap * c[k + 1] - am * c[k - 1] - az * up - az * c[k - LDP] + rhs;
        const double v = o[k] + omega * (G - o[k]);
        up = s[k] == 0.0 ? 0.0 : v;
        c[k] = up;
      }
      const double G = -ap * c[1] - am * c[-1] - az * up - az * up + rhs;
      const double v = o[0] + omega * (G - o[0]);
      c[0] = s[0] == 0.0 ? 0.0 : v;
    }
    ws.sweeps += 1;
    ws.node_updates += per_sweep;

    // 3. Convergence on the mid-plane row only.
    bool converged = true;
    for (int I = 2; I <= NFI; ++I) {
      if (!(std::fabs(pp[I - 1] - pold[I - 1]) <= std::fabs(ACC * pold[I - 1]))) {
        converged = false;
        break;
      }
    }
    if (converged) return;

    // 4. Next sweep, until IP reaches IMAX (>= for an IMAX below 2 too).
    copy_grid(pold, pp, NFI1, NZ1);
    IP = IP + 1;
    if (IP >= IMAX) break;
  }

  // 5. No recovery: stop.
  if (ws.io.console != nullptr) textio::write(*ws.io.console, kStop, {});
  if (ws.io.sld != nullptr) textio::write(*ws.io.sld, kStop, {});
  throw textio::RunEnd{2};
}

}  // namespace bearing
