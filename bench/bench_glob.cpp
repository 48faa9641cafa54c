// Time of one glob call (assembly, support removal, band solution and
// reactions) for a shaft of 100 elements on 3 supports, both element types.
#include <benchmark/benchmark.h>

#include "shaft/shaft.hpp"

namespace {

void BM_glob(benchmark::State& state) {
  const int IBELKA = int(state.range(0));
  // With 4 degrees of freedom per node, 100 elements give 101 nodes and NDOF = 404; each of the 3
  // supports fixes two of them, so NP2 = 6.
  const int NE = 100, NQ = 4, NDOF = 4 * (NE + 1), NP = 3, NP2 = 2 * NP;
  const int NWP[NP] = {6, 51, 96};
  zelbaros::common::IMat NW(NE, 2);
  zelbaros::common::IVec NKQ(NQ), NOK(NP2);
  zelbaros::common::Vec L(NE), DZM(NE), DWM(NE), DZB(NE), DWB(NE), QQ(NQ), UG(NP2);
  zelbaros::common::Vec DISP(NDOF), RE(NP2), POMF(NP2), F(NDOF);
  zelbaros::common::Mat K(NDOF, 8), POM(NP2, NDOF);
  for (int e = 1; e <= NE; ++e) {
    NW(e, 1) = e;
    NW(e, 2) = e + 1;
    // e % 7 and e % 5 make neighbouring elements differ in length and diameter, e.g. element 12
    // gets L = 0.0210.
    L(e) = 0.02 + 0.0002 * (e % 7);
    DZM(e) = DZB(e) = 0.08 + 0.002 * (e % 5);
    DWM(e) = DWB(e) = e % 3 == 0 ? 0.02 : 0.0;
  }
  for (int s = 1; s <= NP; ++s) {
    // Support node n fixes degrees 4(n-1)+1 and 4(n-1)+3, so node 6 gives 21 and 23.
    NOK(2 * s - 1) = 4 * (NWP[s - 1] - 1) + 1;
    NOK(2 * s) = 4 * (NWP[s - 1] - 1) + 3;
    UG(2 * s - 1) = 1e-6 * s;
    UG(2 * s) = -2e-5 * s;
  }
  // 4*101-1 = 403 lies on the last node, within NDOF; degrees 119 and 120 both lie on node 30.
  const int dofs[NQ] = {4 * 30 - 1, 4 * 70 - 1, 4 * 101 - 1, 4 * 30};
  const double vals[NQ] = {-5000.0, -3000.0, -800.0, 120.0};
  for (int i = 1; i <= NQ; ++i) {
    NKQ(i) = dofs[i - 1];
    QQ(i) = vals[i - 1];
  }
  const double E = 2.1e11, RO = 7850.0, NU = 0.3;
  for (auto _ : state) {
    zelbaros::shaft::glob(IBELKA, NE, NQ, NDOF, NP2, NW, NKQ, NOK, L, DZM, DWM, DZB, DWB, QQ, E, RO, NU,
                UG, DISP, RE, K, POM, POMF, F);
    // Reading RE and clobbering memory keeps each timed glob call from being dropped.
    benchmark::DoNotOptimize(RE.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_glob)->Arg(0)->Arg(1)->ArgName("IBELKA");

}  // namespace
