// Film force integration (nosno, nosno1) on fields with known integrals.
#include <gtest/gtest.h>

#include <cmath>

#include "bearing/bearing.hpp"
#include "tests/support/bearing_routines.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::bearing::Grid;
using zelbaros::bearing::Workspace;

void fill(Grid& Q, double v) {
  for (double& x : Q.a) x = v;
}

struct Forces {
  double FX, FY, S;
};

Forces integrate(Workspace& ws, const Grid& Q, double FI1, double FI2) {
  Forces f{};
  zelbaros::bearing::nosno(ws, Q, FI1, FI2, f.FX, f.FY);
  zelbaros::bearing::nosno1(ws, Q, f.S);
  return f;
}

TEST(Nosno, UniformFieldOnTheFullCircle) {
  // No net force; S = -1/4 x 2 pi x 2 = -pi, for every even grid.
  Grid Q;
  fill(Q, 1.0);
  for (int NFI : {4, 12, 36, 72}) {
    for (int NZ : {2, 4, 6, 8}) {
      Workspace ws;
      set_grid(ws, 0.0, 2.0 * kPi, NFI, NZ);
      const Forces f = integrate(ws, Q, 0.0, 2.0 * kPi);
      SCOPED_TRACE("NFI " + std::to_string(NFI) + " NZ " + std::to_string(NZ));
      EXPECT_NEAR(f.FX, 0.0, 1e-14);
      EXPECT_NEAR(f.FY, 0.0, 1e-14);
      EXPECT_NEAR(f.S, -kPi, 1e-14);
      for (int I = 1; I <= NFI + 1; ++I) EXPECT_NEAR(ws.nosno_WZ(I), 2.0, 1e-15);
    }
  }
}

TEST(Nosno, UniformFieldOnAHalfCircleWithTwoDivisions) {
  // Weights 1, 4, 1 only: Simpson's value -pi/3 instead of the exact -1.
  Grid Q;
  fill(Q, 1.0);
  Workspace ws;
  set_grid(ws, 0.0, kPi, 2, 4);
  const Forces f = integrate(ws, Q, 0.0, kPi);
  EXPECT_NEAR(f.FY, -kPi / 3.0, 1e-15);
  EXPECT_NEAR(f.FX, 0.0, 1e-15);
  EXPECT_NEAR(f.S, -kPi / 2.0, 1e-15);
}

TEST(Nosno, AxialRulesAgreeOnAFieldLinearInZ) {
  // Q = 3 + 5 z: Simpson's rule is exact, WZ = 2 (3 + 5/2) for NZ = 2 and 4.
  Forces f[2];
  double wz[2];
  const int nzs[2] = {2, 4};
  for (int n = 0; n < 2; ++n) {
    Workspace ws;
    set_grid(ws, 0.25, 2.25, 8, nzs[n]);
    Grid Q;
    for (int I = 1; I <= 9; ++I) {
      for (int J = 1; J <= nzs[n] + 1; ++J) Q(I, J) = 3.0 + 5.0 * ((J - 1) * ws.b1.DZ);
    }
    f[n] = integrate(ws, Q, 0.25, 2.25);
    wz[n] = ws.nosno1_WZ(5);
  }
  EXPECT_NEAR(wz[0], 11.0, 1e-14);
  EXPECT_NEAR(wz[1], 11.0, 1e-14);
  EXPECT_NEAR(f[0].FX, f[1].FX, 1e-14);
  EXPECT_NEAR(f[0].FY, f[1].FY, 1e-14);
  EXPECT_NEAR(f[0].S, f[1].S, 1e-14);
}

TEST(Nosno, PairsOfInnerNodesCarryTheirOwnWeightsAndAngles) {
  // Simpson's rule is exact for cubics: a field phi^3 (1 + z^2) on 0.5..2.5
  // with NZ = 8 gives S = -1/4 (2.5^4 - 0.5^4)/4 x 2 (1 + 1/3); a field
  // cos(phi) on the full circle gives FX = -1/4 x pi x 2 and FY = 0. A pair
  // term at the wrong node or angle moves both far from these values.
  Workspace ws;
  set_grid(ws, 0.5, 2.5, 8, 8);
  Grid Q;
  for (int I = 1; I <= 9; ++I) {
    const double phi = 0.5 + (I - 1) * ws.b1.DFI;
    for (int J = 1; J <= 9; ++J) {
      const double z = (J - 1) * ws.b1.DZ;
      Q(I, J) = phi * phi * phi * (1.0 + z * z);
    }
  }
  double S;
  zelbaros::bearing::nosno1(ws, Q, S);
  EXPECT_NEAR(S, -0.25 * (std::pow(2.5, 4) - std::pow(0.5, 4)) / 4.0 * 2.0 * (4.0 / 3.0), 1e-12);

  set_grid(ws, 0.0, 2.0 * kPi, 36, 4);
  for (int I = 1; I <= 37; ++I) {
    for (int J = 1; J <= 5; ++J) Q(I, J) = std::cos((I - 1) * ws.b1.DFI);
  }
  double FX, FY;
  zelbaros::bearing::nosno(ws, Q, 0.0, 2.0 * kPi, FX, FY);
  EXPECT_NEAR(FX, -kPi / 2.0, 1e-12);
  EXPECT_NEAR(FY, 0.0, 1e-12);
}

}  // namespace
