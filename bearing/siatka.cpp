// siatka: the start of a bearing search, the same for both searches: the
// bearing's centre and clearance for the caller, and the fields of B1 that
// stay for the whole search (NZ, ACC, IMAX from the bearing data; NZ1, DZ).
#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

void siatka(Workspace& ws, const Bearing& B, double& X0, double& Y0, double& C) {
  B1& b1 = ws.b1;
  X0 = B.X0;
  Y0 = B.Y0;
  C = B.C;
  b1.NZ = B.NZ;
  b1.ACC = B.ACC;
  b1.IMAX = B.IMAX;
  b1.NZ1 = b1.NZ + 1;
  b1.DZ = 1.0 / b1.NZ;
}

}  // namespace zelbaros::bearing
