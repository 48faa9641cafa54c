// Parts shared by the element routines sbeam, sbeamt and force.
#pragma once

#include "shaft/shaft.hpp"

namespace zelbaros::shaft::detail {

// KE from the four stiffness terms: the x plane (local 1, 2, 5, 6) and the
// y plane (local 3, 4, 7, 8) carry the same block, nothing couples the
// planes, and the lower triangle mirrors the upper one.
inline void fill_element_matrix(const double K1, const double K2, const double K3,
                                const double K4, KE8& KE) {
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i) KE(i, j) = 0.0;
  for (int o = 0; o <= 2; o += 2) {
    const int u = 1 + o, r = 2 + o, v = 5 + o, s = 6 + o;
    KE(u, u) = K1;
    KE(u, r) = K2;
    KE(u, v) = -K1;
    KE(u, s) = K2;
    KE(r, r) = K3;
    KE(r, v) = -K2;
    KE(r, s) = K4;
    KE(v, v) = K1;
    KE(v, s) = -K2;
    KE(s, s) = K3;
  }
  for (int i = 1; i <= 8; ++i)
    for (int j = i + 1; j <= 8; ++j) KE(j, i) = KE(i, j);
}

// Location vector of the element from node NA to node NB: the four DOFs of
// NA (4n-3 .. 4n), then the four of NB.
inline void fill_location(const int NA, const int NB, ID8& IDOF) {
  for (int k = 1; k <= 4; ++k) {
    IDOF(k) = 4 * NA - 4 + k;
    IDOF(4 + k) = 4 * NB - 4 + k;
  }
}

}  // namespace zelbaros::shaft::detail
