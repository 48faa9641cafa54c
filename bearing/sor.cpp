// sor: static pressure field of one segment by successive over-relaxation,
// negative pressures set to zero (cavitation).
//
// In:  AP, AM, AZ (coefficients of B2), RHS (right-hand side per node I);
//      B1 gives the grid, ACC and IMAX.
// In/out: P (boundary values set by the caller and kept, interior starting
//      values in, solution out); OMEGA (lowered when an attempt fails).
// When an attempt does not converge within IMAX - 1 sweeps it is announced
// and repeated from a zero interior with OMEGA = 0.5, 0.1, 0.02; after the
// fourth failure the run stops (status 2).
#include <cmath>
#include <cstring>
#include <string_view>

#include "bearing/bearing.hpp"

namespace bearing {

namespace {

constexpr int LDP = common::kGridI;  // leading dimension of the grid

constexpr std::string_view kRetry = R"(30X,"UWAGA - IP=IMAX -- SOR, IOMEG= ",I1)";
constexpr std::string_view kStop =
    R"(/10X,"OBLICZENIA PRZERWANO IP=IMAX--SOR ----  ZWIEKSZ DOKLADNOSC PODZIALU SIATKI "/)";

// Copies nodes I = 1..NFI1, J = 1..NZ1 of one grid into another.
inline void copy_grid(double* to, const double* from, int NFI1, int NZ1) {
  for (int j = 0; j < NZ1; ++j) {
    std::memcpy(to + j * LDP, from + j * LDP, sizeof(double) * static_cast<std::size_t>(NFI1));
  }
}

// Writes a message to the console, then to .SLD (a null channel is skipped).
void announce(Workspace& ws, std::string_view layout, std::initializer_list<textio::Item> items) {
  if (ws.io.console != nullptr) textio::write(*ws.io.console, layout, items);
  if (ws.io.sld != nullptr) textio::write(*ws.io.sld, layout, items);
}

}  // namespace

void sor(Workspace& ws, Grid& P, const Line& AP, const Line& AM, const double& AZ,
         const Line& RHS, double& OMEGA) {
  const int NFI = ws.b1.NFI;
  const int NFI1 = ws.b1.NFI1;
  const int NZ = ws.b1.NZ;
  const int NZ1 = ws.b1.NZ1;
  const int IMAX = ws.b1.IMAX;
  const double ACC = ws.b1.ACC;
  const double az = AZ;
  double* const p = P.a;
  double* const pold = ws.sor_POLD.a;
  const long long per_sweep = static_cast<long long>(NFI - 1) * NZ;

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
    copy_grid(pold, p, NFI1, NZ1);
    const double omega = OMEGA;

    for (int IP = 1;;) {
      // 3. One Gauss-Seidel sweep, I descending outside, J descending inside,
      // the mid-plane J = 1 mirrored onto J = 2. `up` carries the value of
      // P(I, J+1) just written; at J = 1 it is P(I, 2), which stands for both
      // axial neighbours.
      for (int I = NFI; I >= 2; --I) {
        const double ap = AP(I);
        const double am = AM(I);
        const double rhs = RHS(I);
        double* const c = p + (I - 1);
        const double* const o = pold + (I - 1);
        double up = c[NZ * LDP];
        for (int J = NZ; J >= 2; --J) {
          const int k = (J - 1) * LDP;
          const double G = -ap * c[k + 1] - am * c[k - 1] - az * up - az * c[k - LDP] + rhs;
          const double v = o[k] + omega * (G - o[k]);
          up = v < 0.0 ? 0.0 : v;
          c[k] = up;
        }
        const double G = -ap * c[1] - am * c[-1] - az * up - az * up + rhs;
        const double v = o[0] + omega * (G - o[0]);
        c[0] = v < 0.0 ? 0.0 : v;
      }
      ws.sweeps += 1;
      ws.node_updates += per_sweep;

      // 4. Convergence on the mid-plane row only.
      bool converged = true;
      for (int I = 2; I <= NFI; ++I) {
        if (!(std::fabs(p[I - 1] - pold[I - 1]) <= std::fabs(ACC * pold[I - 1]))) {
          converged = false;
          break;
        }
      }
      if (converged) return;

      // 5. Next sweep, until IP reaches IMAX (IMAX - 1 sweeps per attempt).
      // The test reads >= so that an IMAX below 2 ends the attempt as well.
      copy_grid(pold, p, NFI1, NZ1);
      IP = IP + 1;
      if (IP >= IMAX) break;
    }

    // 6. The attempt failed: announce it, lower OMEGA or stop.
    announce(ws, kRetry, {IOMEG});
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
        announce(ws, kStop, {});
        throw textio::RunEnd{2};
    }
  }
}

}  // namespace bearing
