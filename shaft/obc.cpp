// obc: the load vector F of the shaft in natural DOF order: the weight of every
// element (force) followed by the concentrated loads QQ on DOFs NKQ.
//   in:  NE, NDOF, NW, L, DZM, DWM, RO, NQ, NKQ, QQ
//   out: F (NDOF entries)
// Never stops the run.
#include "shaft/shaft.hpp"

namespace zelbaros::shaft {

void obc(const int& NE, const int& NDOF, const IMat& NW, const Vec& L, const Vec& DZM,
         const Vec& DWM, const double& RO, const int& NQ, const IVec& NKQ, const Vec& QQ, Vec& F) {
  FE8 FE;
  ID8 IDOF;
  for (int i = 1; i <= NDOF; ++i) F(i) = 0.0;
  for (int e = 1; e <= NE; ++e) {
    force(e, NW, L, DZM, DWM, RO, FE, IDOF, NE);
    for (int k = 1; k <= 8; ++k) F(IDOF(k)) = F(IDOF(k)) + FE(k);
  }
  for (int i = 1; i <= NQ; ++i) F(NKQ(i)) = F(NKQ(i)) + QQ(i);
}

}  // namespace zelbaros::shaft
