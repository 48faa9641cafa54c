// Stiffness and damping coefficients of one segment (dynper).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/support/bearing_routines.hpp"

namespace {

using zelbaros::common::Grid;
using zelbaros::common::Line;
using namespace zelbaros::test_support;

// GAM11, GAM21, GAM12, GAM22, BETA11, BETA21, BETA12, BETA22.
using Coefficients = std::array<double, 8>;

Coefficients coefficients(zelbaros::bearing::Workspace& ws, const Grid& P, const Line& H, const Line& DH,
                          double fi1, double fi2) {
  Coefficients c{};
  zelbaros::bearing::dynper(ws, P, H, DH, fi1, fi2, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  return c;
}

TEST(Dynper, FullyCavitatedSegmentGivesZeroCoefficients) {
  // The film opens along the whole arc (phi - GAM in 10..170 degrees), so
  // without supply pressure the static field is zero at every node.
  Rig rig;
  const Segment s{10 * kDeg, 170 * kDeg, 36, 4, 1.0, 0.0};
  Line H, DH;
  Grid P;
  double FX = 0.0, FY = 0.0;
  solve_static(rig.ws, s, 0.5, 0.0, 0.0, 0.0, H, DH, P, FX, FY);
  for (int J = 1; J <= s.nz + 1; ++J) {
    for (int k = 1; k <= s.nfi + 1; ++k) ASSERT_EQ(P(k, J), 0.0) << k << "," << J;
  }
  const Coefficients c = coefficients(rig.ws, P, H, DH, s.fi1, s.fi2);
  for (int m = 0; m < 8; ++m) EXPECT_EQ(c[m], 0.0) << "coefficient " << m + 1;
}

TEST(Dynper, SecondCallGivesTheSameValues) {
  // A partly cavitated lobe with an offset centre.
  Rig rig;
  const Segment s{190 * kDeg, 350 * kDeg, 48, 6, 0.8, 0.05};
  Line H, DH;
  Grid P;
  double FX = 0.0, FY = 0.0;
  solve_static(rig.ws, s, 0.4, 300 * kDeg, 0.0, 0.25, H, DH, P, FX, FY);
  const Coefficients first = coefficients(rig.ws, P, H, DH, s.fi1, s.fi2);
  const Coefficients second = coefficients(rig.ws, P, H, DH, s.fi1, s.fi2);
  for (int m = 0; m < 8; ++m) {
    EXPECT_NE(first[m], 0.0) << "coefficient " << m + 1;
    EXPECT_EQ(first[m], second[m]) << "coefficient " << m + 1;
  }
}

// The stiffness coefficients against central differences of the film force
// under small journal displacements, on fully flooded films (no node at zero
// pressure), where the perturbation identity holds up to discretisation.
struct FloodedCase {
  const char* name;
  Segment seg;
  double eps, gam, o1, o2;
};

class DynperStiffness : public ::testing::TestWithParam<FloodedCase> {};

TEST_P(DynperStiffness, AgreesWithDifferencesOfTheFilmForce) {
  const FloodedCase& t = GetParam();
  Rig rig;
  Line H, DH;
  Grid P;
  double FX = 0.0, FY = 0.0;
  solve_static(rig.ws, t.seg, t.eps, t.gam, t.o1, t.o2, H, DH, P, FX, FY);
  for (int J = 1; J <= t.seg.nz; ++J) {
    for (int k = 2; k <= t.seg.nfi; ++k) ASSERT_GT(P(k, J), 0.0) << k << "," << J;
  }
  const Coefficients c = coefficients(rig.ws, P, H, DH, t.seg.fi1, t.seg.fi2);

  // Force at the journal centre moved to (x, y), in units of C.
  auto force = [&](double x, double y, double& fx, double& fy) {
    solve_static(rig.ws, t.seg, std::hypot(x, y), std::atan2(y, x), t.o1, t.o2, H, DH, P, fx,
                 fy);
  };
  const double x0 = t.eps * std::cos(t.gam), y0 = t.eps * std::sin(t.gam);
  const double d = 1.0E-4;
  double fxp, fyp, fxm, fym;
  force(x0 + d, y0, fxp, fyp);
  force(x0 - d, y0, fxm, fym);
  const double g11 = (fxp - fxm) / (2 * d), g21 = (fyp - fym) / (2 * d);
  force(x0, y0 + d, fxp, fyp);
  force(x0, y0 - d, fxm, fym);
  const double g12 = (fxp - fxm) / (2 * d), g22 = (fyp - fym) / (2 * d);

  const double diff[4] = {g11, g21, g12, g22};
  double scale = 0.0;
  for (double v : diff) scale = std::max(scale, std::fabs(v));
  for (int m = 0; m < 4; ++m) {
    EXPECT_NEAR(c[m], diff[m], 0.02 * scale)
        << t.name << ": stiffness " << m + 1 << " perturbation " << c[m] << " differences "
        << diff[m];
  }
}

INSTANTIATE_TEST_SUITE_P(
    FloodedFilms, DynperStiffness,
    ::testing::Values(
        FloodedCase{"full circle", {0.0, 360 * kDeg, 72, 8, 1.0, 5.0}, 0.3, 250 * kDeg, 0.0, 0.0},
        FloodedCase{"offset lobe", {200 * kDeg, 340 * kDeg, 72, 8, 0.5, 20.0}, 0.4, 280 * kDeg,
                    0.0, 0.3}),
    [](const ::testing::TestParamInfo<FloodedCase>& i) {
      return i.index == 0 ? std::string("FullCircle") : std::string("OffsetLobe");
    });

}  // namespace
