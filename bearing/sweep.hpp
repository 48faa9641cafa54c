// The parts that sor and sor1 share: the copy of a grid into its previous
// iterate, one Gauss-Seidel sweep of the discretised film equation, and the
// convergence test on the mid-plane row.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing::detail {

constexpr int LDP = common::kGridI;  // leading dimension of the grid

// Copies nodes I = 1..NFI1, J = 1..NZ1 of one grid into another.
inline void copy_grid(double* to, const double* from, int NFI1, int NZ1) {
  for (int j = 0; j < NZ1; ++j) {
    std::memcpy(to + j * LDP, from + j * LDP, sizeof(double) * static_cast<std::size_t>(NFI1));
  }
}

// One sweep over the interior nodes, I descending from NFI to 2 outside, J
// descending from NZ to 1 inside, always with the latest values:
//   G = -AP(I) p(I+1,J) - AM(I) p(I-1,J) - AZ p(I,J+1) - AZ p(I,JM) + RHS(I),
//   v = pold(I,J) + OMEGA (G - pold(I,J)),
// with JM = J - 1, mirrored to JM = 2 at the mid-plane J = 1. The node takes
// keep(n, v), n being its offset in the grid (the clamp of sor, the cavitation
// rule of sor1). `up` carries the value of p(I, J+1) just written; at J = 1 it
// is p(I, 2), which stands for both axial neighbours.
template <class Keep>
inline void sweep(Workspace& ws, double* p, const double* pold, const Line& AP, const Line& AM,
                  const double az, const Line& RHS, const double omega, Keep keep) {
  const int NFI = ws.b1.NFI;
  const int NZ = ws.b1.NZ;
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
      up = keep(I - 1 + k, v);
      c[k] = up;
    }
    const double G = -ap * c[1] - am * c[-1] - az * up - az * up + rhs;
    const double v = o[0] + omega * (G - o[0]);
    c[0] = keep(I - 1, v);
  }
  ws.sweeps += 1;
  ws.node_updates += static_cast<long long>(NFI - 1) * NZ;
}

// The test on the mid-plane row only: |p(I,1) - pold(I,1)| <= |ACC pold(I,1)|
// for every I = 2..NFI (a NaN fails it).
inline bool midplane_converged(const Workspace& ws, const double* p, const double* pold) {
  const double ACC = ws.b1.ACC;
  for (int I = 2; I <= ws.b1.NFI; ++I) {
    if (!(std::fabs(p[I - 1] - pold[I - 1]) <= std::fabs(ACC * pold[I - 1]))) return false;
  }
  return true;
}

}  // namespace zelbaros::bearing::detail
