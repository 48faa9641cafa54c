// glob: static solution of the whole shaft for imposed displacements UG of
// the supported DOFs NOK: assembles the band stiffness of Bernoulli (IBELKA 0)
// or Timoshenko (IBELKA 1) elements and the load vector (weights and
// concentrated loads QQ on DOFs NKQ), removes the supported DOFs, solves the
// reduced band system and forms the support reactions.
//   in:   IBELKA, NE, NQ, NDOF, NP2, NW, NKQ, NOK, L, DZM, DWM, DZB, DWB, QQ,
//         E, RO, NU, UG
//   out:  DISP (partitioned order: free DOFs ascending, then DISP(NFREE+j) =
//         UG(j)), RE (force of each support on the shaft, +x / +y)
//   work: K (NDOF x 8, left factorised), POM (NP2 x NDOF), POMF (NP2),
//         F (NDOF, left as the partitioned right-hand side)
// Allocates nothing. The solver may stop the run on a zero pivot (status 2).
// Any IBELKA other than 0 or 1 assembles no elements (the case data refuse it).
#include "shaft/shaft.hpp"

namespace zelbaros::shaft {

void glob(const int& IBELKA, const int& NE, const int& NQ, const int& NDOF, const int& NP2,
          const IMat& NW, const IVec& NKQ, const IVec& NOK,
          const Vec& L, const Vec& DZM, const Vec& DWM, const Vec& DZB, const Vec& DWB,
          const Vec& QQ, const double& E, const double& RO, const double& NU, const Vec& UG,
          Vec& DISP, Vec& RE, Mat& K, Mat& POM, Vec& POMF, Vec& F) {
  const int NFREE = NDOF - NP2;
  KE8 KE;
  ID8 IDOF;

  // 1. Clear everything this call writes (the element buffers start zeroed).
  // F is cleared by obc in step 4.
  for (int i = 1; i <= NDOF; ++i) DISP(i) = 0.0;
  for (int j = 1; j <= NP2; ++j) {
    RE(j) = 0.0;
    POMF(j) = 0.0;
  }
  for (int c = 1; c <= NDOF; ++c)
    for (int j = 1; j <= NP2; ++j) POM(j, c) = 0.0;
  for (int m = 1; m <= 8; ++m)
    for (int i = 1; i <= NDOF; ++i) K(i, m) = 0.0;

  // 2. Element matrices into the band: KE(i, j), j >= i, goes to band column
  //    j - i + 1 of row IDOF(i).
  if (IBELKA == 0 || IBELKA == 1) {
    for (int e = 1; e <= NE; ++e) {
      if (IBELKA == 1)
        sbeamt(e, NW, DZB, DWB, L, E, NU, KE, IDOF, NE);
      else
        sbeam(e, NW, DZB, DWB, L, E, KE, IDOF, NE);
      for (int i = 1; i <= 8; ++i) {
        const int r = IDOF(i);
        for (int j = i; j <= 8; ++j) K(r, j - i + 1) = K(r, j - i + 1) + KE(i, j);
      }
    }
  }

  // 3. Keep the supported rows in POM, reduce K to the free DOFs.
  boundary(K, NDOF, NP2, NOK, POM, POMF);

  // 4.-5. Load vector: weight loads, then the concentrated loads.
  obc(NE, NDOF, NW, L, DZM, DWM, RO, NQ, NKQ, QQ, F);

  // 6. Known displacements of the supported DOFs at the end (the free ones
  //    are still zero from step 1).
  for (int j = 1; j <= NP2; ++j) DISP(NFREE + j) = UG(j);

  // 7. Loads in partitioned order.
  wektor(F, NDOF, NP2, NOK);

  // 8. Known displacements to the right-hand side. F(i) itself is the running
  //    total: each coupling term is subtracted from it in turn (j ascending),
  //    no separate sum is formed first.
  //    (The running value is held in a register; the roundings are the same.)
  for (int i = 1; i <= NFREE; ++i) {
    double Fi = F(i);
    for (int j = 1; j <= NP2; ++j) Fi = Fi - DISP(NFREE + j) * POM(j, i);
    F(i) = Fi;
  }

  // 9.-10. Solve the reduced system in DISP.
  for (int i = 1; i <= NFREE; ++i) DISP(i) = F(i);
  solvegl(NDOF, NFREE, DISP, K);

  // 11. Reactions, the entry of K u - F at each supported DOF: RE(j) (zero
  //     from step 1) takes the supported columns, then the free ones, one
  //     term at a time, then the load on that DOF is subtracted.
  for (int j = 1; j <= NP2; ++j) {
    double REj = RE(j);
    for (int m = NFREE + 1; m <= NDOF; ++m) REj = REj + POM(j, m) * DISP(m);
    for (int i = 1; i <= NFREE; ++i) REj = REj + POM(j, i) * DISP(i);
    RE(j) = REj - F(NFREE + j);
  }
}

}  // namespace zelbaros::shaft
