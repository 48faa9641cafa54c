// rekzer: first estimate RE1 of the support reactions from the nodal loads F
// (natural DOF order) by the lever rule: each span between two neighbouring
// supports is a simply supported beam, loads beyond the end supports go
// wholly to the nearest end support. Only the displacement loads F(4n-3) (x)
// and F(4n-1) (y) count; moments play no part.
//   in:  NDOF, NP2, NOK (strictly ascending), L (L(n): element from node n), F
//   out: RE1 (RE1(2s-1) x, RE1(2s) y of support s; force on the shaft)
// Never stops the run. Relies on the supports standing on distinct nodes in
// ascending order, as the case data require; without supports it does nothing.
#include "common/index.hpp"
#include "shaft/shaft.hpp"

namespace zelbaros::shaft {

void rekzer(const int& NDOF, const int& NP2, const IVec& NOK, const Vec& L, const Vec& F,
            Vec& RE1) {
  const int NP = NP2 / 2;
  const int NLAST = NDOF / 4;  // last node
  if (NP < 1) return;
  auto node = [&](int s) { return (NOK(common::ix(s)) - 1) / 4 + 1; };

  // Direction 0 is x (load F(4n-3), result RE1(2s-1)), 1 is y (F(4n-1), RE1(2s)).
  // The support values R(s) are built in place in RE1.
  for (int dir = 0; dir <= 1; ++dir) {
    auto f = [&](int n) { return F(dir == 0 ? common::dof_ux(n) : common::dof_uy(n)); };
    auto R = [&](int s) -> double& { return RE1(dir == 0 ? common::ix(s) : common::iy(s)); };

    R(1) = 0.0;
    for (int s = 1; s <= NP - 1; ++s) {
      const int a = s, b = s + 1;
      double dist = 0.0, M = 0.0, S = 0.0;
      for (int n = node(a) + 1; n <= node(b); ++n) {
        dist = dist + L(n - 1);
        M = M + dist * f(n);
        S = S + f(n);
      }
      R(b) = M / dist;
      R(a) = R(a) + S - M / dist;
    }
    // Overhangs: every load left of the first support (its node included) to
    // the first, every load right of the last support to the last, one at a time.
    for (int n = 1; n <= node(1); ++n) R(1) = R(1) + f(n);
    for (int n = node(NP) + 1; n <= NLAST; ++n) R(NP) = R(NP) + f(n);
  }

  for (int j = 1; j <= NP2; ++j) RE1(j) = RE1(j) * -1.0;
}

}  // namespace zelbaros::shaft
