// Static characteristics of one segment: charad, przepl, tarcie.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/bearing_routines.hpp"

namespace {

using zelbaros::bearing::Film;
using zelbaros::common::Grid;
using zelbaros::common::Line;
using namespace zelbaros::test_support;

// What charad adds to FILM, against the routines called one by one.
struct Mode {
  int iact, last;
  bool characteristics;
};

class CharadAdds : public ::testing::TestWithParam<Mode> {};

TEST_P(CharadAdds, ForceAlwaysCharacteristicsWhenAsked) {
  const Mode& mode = GetParam();
  Rig rig;
  zelbaros::bearing::Workspace& ws = rig.ws;
  const Segment s{190 * kDeg, 350 * kDeg, 48, 6, 0.8, 0.05, 1.0E-8};
  Line H, DH;
  Grid P;
  double fx = 0.0, fy = 0.0;
  solve_static(ws, s, 0.4, 300 * kDeg, 0.0, 0.25, H, DH, P, fx, fy);
  double c[8];
  zelbaros::bearing::dynper(ws, P, H, DH, s.fi1, s.fi2, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  double qc = 0.0, gm = 0.0;
  zelbaros::bearing::przepl(ws, P, H, s.ld, qc);
  zelbaros::bearing::tarcie(ws, P, H, gm);

  Film FILM;
  for (int m = 1; m <= 12; ++m) film_entry(FILM, m) = 100.0 + m;
  Grid P2;
  zelbaros::bearing::charad(ws, mode.iact, mode.last, s.fi1, s.fi2, s.ld, H, DH, P2, FILM, s.pzb);

  EXPECT_EQ(FILM.FX, 101.0 + fx);
  EXPECT_EQ(FILM.FY, 102.0 + fy);
  if (mode.characteristics) {
    EXPECT_EQ(FILM.GM, 103.0 + gm);
    EXPECT_EQ(FILM.QC, 104.0 + qc);
    for (int m = 5; m <= 12; ++m)
      EXPECT_EQ(film_entry(FILM, m), 100.0 + m + c[m - 5]) << "FILM(" << m << ")";
  } else {
    for (int m = 3; m <= 12; ++m) EXPECT_EQ(film_entry(FILM, m), 100.0 + m) << "FILM(" << m << ")";
  }
  EXPECT_EQ(rig.seen.log, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Modes, CharadAdds,
                         ::testing::Values(Mode{1, 0, false}, Mode{0, 0, true}, Mode{1, 1, true},
                                           Mode{0, 1, true}));

TEST(Charad, CavitatedSegmentHasNoFlowAndCouetteFrictionOnly) {
  // The film opens along the whole arc: the static field is zero everywhere.
  Rig rig;
  const double e = 0.5;
  const Segment s{10 * kDeg, 170 * kDeg, 72, 4, 1.0, 0.0};
  Line H, DH;
  Grid P;
  set_grid(rig.ws, s.fi1, s.fi2, s.nfi, s.nz, s.acc, s.imax);
  zelbaros::bearing::szczel(rig.ws, e, 0.0, 0.0, 0.0, s.fi1, rig.ws.b1.DFI, rig.ws.b1.NFI1, H, DH, 1.0E-3);
  Film FILM;
  zelbaros::bearing::charad(rig.ws, 0, 0, s.fi1, s.fi2, s.ld, H, DH, P, FILM, s.pzb);

  EXPECT_EQ(FILM.QC, 0.0);
  // 0.25 * integral of 2/H over phi and over z in [0, 1], with
  // H = 1 - e cos phi: the primitive of 1/H is 2/sqrt(1-e^2) atan(sqrt((1+e)/(1-e)) tan(phi/2)).
  auto primitive = [&](double phi) {
    return 2 / std::sqrt(1 - e * e) * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(phi / 2));
  };
  const double couette = 0.5 * (primitive(s.fi2) - primitive(s.fi1));
  EXPECT_NEAR(FILM.GM, couette, 1.0E-3 * couette);
  for (int m = 5; m <= 12; ++m) EXPECT_EQ(film_entry(FILM, m), 0.0) << "FILM(" << m << ")";
}

// Friction of a uniform film H = 1 under a pressure rising linearly along the
// circumference, P = a (phi - FI1): the shear is a + 2 at every node, so the
// friction is 0.25 (a + 2) (FI2 - FI1); a = 0 leaves 0.5 (FI2 - FI1).
struct FrictionCase {
  double fi1, fi2;
  int nfi, nz;
  double a;
};

class TarcieUniformFilm : public ::testing::TestWithParam<FrictionCase> {};

TEST_P(TarcieUniformFilm, GivesTheExactIntegral) {
  const FrictionCase& t = GetParam();
  Rig rig;
  set_grid(rig.ws, t.fi1, t.fi2, t.nfi, t.nz);
  Line H;
  Grid P;
  for (int k = 1; k <= t.nfi + 1; ++k) {
    H(k) = 1.0;
    for (int J = 1; J <= t.nz + 1; ++J) P(k, J) = t.a * (k - 1) * rig.ws.b1.DFI;
  }
  double gm = -1.0;
  zelbaros::bearing::tarcie(rig.ws, P, H, gm);
  EXPECT_NEAR(gm, 0.25 * (t.a + 2) * (t.fi2 - t.fi1), 1.0E-12);
}

INSTANTIATE_TEST_SUITE_P(Fields, TarcieUniformFilm,
                         ::testing::Values(FrictionCase{0.3, 2.9, 36, 4, 0.0},
                                           FrictionCase{-1.0, 2.0, 72, 8, 0.0},
                                           FrictionCase{0.0, 6.283185307179586, 72, 2, 0.0},
                                           FrictionCase{0.5, 1.5, 12, 2, 3.0},
                                           FrictionCase{1.0, 4.0, 20, 6, -0.7}));

// Flow of a film of uniform thickness h under P = p0 (1 - z^2): the edge
// gradient is -2 p0 (the one-sided difference is exact for a parabola), so
// the flow is 0.5 (1/LD)^2 (FI2 - FI1) h^3 p0 / 6.
struct FlowCase {
  int nz;
  double ld, h, p0;
};

class PrzeplParabolicField : public ::testing::TestWithParam<FlowCase> {};

TEST_P(PrzeplParabolicField, GivesTheEdgeFlow) {
  const FlowCase& t = GetParam();
  Rig rig;
  const double fi1 = 0.2, fi2 = 2.6;
  set_grid(rig.ws, fi1, fi2, 24, t.nz);
  Line H;
  Grid P;
  for (int k = 1; k <= 25; ++k) {
    H(k) = t.h;
    for (int J = 1; J <= t.nz + 1; ++J) {
      const double z = (J - 1) * rig.ws.b1.DZ;
      P(k, J) = t.p0 * (1 - z * z);
    }
  }
  double qc = 0.0;
  zelbaros::bearing::przepl(rig.ws, P, H, t.ld, qc);
  const double expected = 0.5 / (t.ld * t.ld) * (fi2 - fi1) * t.h * t.h * t.h * t.p0 / 6;
  EXPECT_NEAR(qc, expected, 1.0E-12 * std::fabs(expected));
}

INSTANTIATE_TEST_SUITE_P(Fields, PrzeplParabolicField,
                         ::testing::Values(FlowCase{2, 1.0, 1.0, 1.0}, FlowCase{4, 0.5, 0.7, 2.5},
                                           FlowCase{8, 1.5, 1.3, 0.4}));

}  // namespace
