// keep_field: the static field of the segment just solved, kept for a
// bearing's result (pressure [Pa] and film thickness [m] at every node).
//
// In:  ws (B1 of the segment, its film H and field P), d (clearance C, length
//      LB and pressure scale PS), FI1 (start angle of the segment [rad]).
// Out: f (node angles, axial positions, film and pressure, resized to the grid).
// Never stops; called only in the final evaluation of a final pass.
#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

void keep_field(const Workspace& ws, const Bearing& d, const double FI1,
                zelbaros::SegmentField& f) {
  const B1& b1 = ws.b1;
  f.NFI1 = b1.NFI1;
  f.NZ1 = b1.NZ1;
  f.phi.resize(static_cast<std::size_t>(b1.NFI1));
  f.h.resize(static_cast<std::size_t>(b1.NFI1));
  f.z.resize(static_cast<std::size_t>(b1.NZ1));
  f.p.resize(static_cast<std::size_t>(b1.NFI1) * static_cast<std::size_t>(b1.NZ1));
  for (int I = 1; I <= b1.NFI1; ++I) {
    f.phi[I - 1] = FI1 + (I - 1) * b1.DFI;
    f.h[I - 1] = d.C * ws.H(I);
  }
  for (int J = 1; J <= b1.NZ1; ++J) {
    f.z[J - 1] = ((J - 1) * b1.DZ) * (d.LB / 2.0);
    for (int I = 1; I <= b1.NFI1; ++I)
      f.p[(I - 1) + static_cast<std::size_t>(b1.NFI1) * (J - 1)] = d.PS * ws.P(I, J);
  }
}

}  // namespace zelbaros::bearing
