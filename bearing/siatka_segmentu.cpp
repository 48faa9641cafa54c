// siatka_segmentu: the grid of lobe i of a bearing set into B1 (NFI, NFI1,
// DFI), before its film thickness is formed.
#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

void siatka_segmentu(Workspace& ws, const Bearing& B, const int& i) {
  B1& b1 = ws.b1;
  b1.NFI = B.NPTS(i);
  b1.NFI1 = b1.NFI + 1;
  b1.DFI = (B.FIP(i, 2) - B.FIP(i, 1)) / b1.NFI;
}

}  // namespace zelbaros::bearing
