// The axial integral shared by nosno and nosno1: at every circumferential node
// I = 1..NFI1, Simpson's rule over J of the half-length, doubled so that WZ(I)
// is the integral over the whole length, z from -1 to 1.
#pragma once

#include "bearing/bearing.hpp"

namespace zelbaros::bearing::detail {

inline void axial_integral(const B1& b1, const Grid& Q, Line& WZ) {
  const int NZ = b1.NZ;
  const int NZ1 = b1.NZ1;
  for (int I = 1; I <= b1.NFI1; ++I) {
    if (NZ == 2) {
      WZ(I) = 2.0 * (Q(I, 1) + 4.0 * Q(I, 2) + Q(I, 3)) * (1.0 / 6.0);
    } else {
      double S = Q(I, 1) + 4.0 * Q(I, 2) + Q(I, NZ1);
      for (int k = 1; k <= NZ / 2 - 1; ++k) {
        S = S + 2.0 * Q(I, 2 * k + 1);
        S = S + 4.0 * Q(I, 2 * k + 2);
      }
      WZ(I) = 2.0 * b1.DZ * S * (1.0 / 3.0);
    }
  }
}

}  // namespace zelbaros::bearing::detail
