// The equilibrium search of one support (izomes), on bearing data given as
// values: its map (what it reports at every evaluation), its stops, its steps
// and the results of the final pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/bearing_file.hpp"
#include "tests/support/bearing_routines.hpp"

namespace {

using zelbaros::bearing::Film;
using zelbaros::BearingData;
using zelbaros::StopKind;
using namespace zelbaros::test_support;

constexpr double kObr = 3000.0;
constexpr double kLoad = 1000.0;  // [N], about 0.064 FS of the plain bearing

// Film force of the bearing at a position: a zero-load search makes exactly
// one evaluation there.
Film film_at(const BearingData& d, double eps, double gam) {
  Rig rig;
  const Search s = search(rig.ws, d, 9, 0, 0.0, 0.0, eps, gam, kObr);
  EXPECT_EQ(s.ending, returned());
  return s.FILM;
}

// Film angle of a force as the search sees it for a load at ALFA.
double film_angle(const Film& film, double alfa) {
  double phi = 0.0, dgam = 0.0;
  zelbaros::bearing::izomes_kierunek(film.FX, film.FY, alfa, 90 * kDeg, phi, dgam);
  return phi;
}

// The EPS of every map line.
std::vector<double> map_eps(const Recorder& seen) {
  std::vector<double> eps;
  for (const zelbaros::SearchStep& s : seen.steps) eps.push_back(s.EPS);
  return eps;
}

TEST(IzomesKierunek, FilmAngleAndAttitudeStep) {
  struct Row {
    const char* what;
    double FX, FY, ALFA;  // ALFA in degrees
    double PHI, DGAM;     // degrees
  };
  const double c10 = std::cos(10 * kDeg), s10 = std::sin(10 * kDeg);
  const Row rows[] = {
      {"force along +y", 0.0, 1.0, 270.0, 270.0, 0.0},
      {"force along +x", 1.0, 0.0, 180.0, 180.0, 0.0},
      {"force along -y", 0.0, -1.0, 90.0, 90.0, 0.0},
      {"force along -x", -1.0, 0.0, 0.0, 0.0, 0.0},
      {"load 350, film 10: raised to 370", -c10, -s10, 350.0, 370.0, -20.0},
      {"load 10, film 350: not wrapped", -c10, s10, 10.0, 350.0, -90.0},
      {"load at 3 pi/2 exactly: no raise", -c10, -s10, 270.0, 10.0, 90.0},
      {"second quadrant, within the step", -0.5, -0.8, 100.0, std::atan(1.6) / kDeg,
       100.0 - std::atan(1.6) / kDeg},
  };
  for (const Row& r : rows) {
    double phi = 0.0, dgam = 0.0;
    zelbaros::bearing::izomes_kierunek(r.FX, r.FY, r.ALFA * kDeg, 90 * kDeg, phi, dgam);
    EXPECT_NEAR(phi / kDeg, r.PHI, 1.0E-12) << r.what;
    EXPECT_NEAR(dgam / kDeg, r.DGAM, 1.0E-12) << r.what;
  }
}

TEST(Izomes, ZeroLoadMakesOneEvaluationWithoutMap) {
  BearingData d = plain_bearing();
  d.PZ = 1.0E5;
  d.X0 = 2.0E-6;
  d.Y0 = -3.0E-6;
  Rig rig;
  const double eps = 0.3, gam = 200 * kDeg;
  const Search s = search(rig.ws, d, 1, 0, 0.0, 0.0, eps, gam, kObr);
  ASSERT_EQ(s.ending, returned());
  EXPECT_EQ(s.EPS, eps);
  EXPECT_EQ(s.GAM, gam);
  EXPECT_EQ(rig.ws.evaluations, 1);
  EXPECT_EQ(rig.seen.log, std::vector<std::string>{});
  EXPECT_EQ(s.X0, d.X0);
  EXPECT_EQ(s.Y0, d.Y0);
  EXPECT_EQ(s.C, d.C);
  // The final evaluation computes the characteristics.
  for (int m = 3; m <= 12; ++m) EXPECT_NE(film_entry(s.FILM, m), 0.0) << "FILM(" << m << ")";
}

// The convergence tests at their limits. Rows 1-2: the load lies more than
// 90 degrees from the film angle, so the attitude step is clipped to
// GMAX = 90 DEG, which equals TOLG = 90 degrees exactly. Rows 3-4: at
// EPS = 1E-20 the film force is far below the rounding of W0, so the load
// error W0 - |F| is W0 itself, which equals W0 TOLW for TOLW = 1.
struct Limit {
  const char* what;
  double eps;
  double wx, wy;
  double TOLG, TOLW;
  Ending ending;
};

class IzomesLimits : public ::testing::TestWithParam<Limit> {};

TEST_P(IzomesLimits, EqualityIsNotConvergence) {
  const Limit& t = GetParam();
  BearingData d = plain_bearing();
  // Not 270: a uniform film symmetric to the grid would make a perturbation
  // node exactly zero, where the relative test of sor1 never converges.
  const double gam = 273 * kDeg;
  const Film film = film_at(d, t.eps, gam);
  const Scales sc(d, kObr);
  if (t.wx != 0.0) {
    ASSERT_GT(film_angle(film, 0.0), 100 * kDeg);  // the load at 0 is beyond the clip
  } else {
    const double F = std::hypot(film.FX, film.FY), W0 = kLoad / sc.FS;
    ASSERT_GT(F, 0.0);
    ASSERT_LT(F, 1.0E-17 * W0);
  }
  d.TOLG = t.TOLG;
  d.TOLW = t.TOLW;
  d.ITGMAX = 1;
  d.ISOM = 1;
  Rig rig;
  const Search s = search(rig.ws, d, 3, 0, t.wx, t.wy, t.eps, gam, kObr);
  ASSERT_EQ(s.ending, t.ending) << t.what;
  // One map line, at the start position, before the stop or the end.
  ASSERT_EQ(rig.seen.log.size(), 2u) << t.what;
  EXPECT_EQ(rig.seen.log[0], "search_started 3");
  ASSERT_EQ(rig.seen.steps.size(), 1u);
  const zelbaros::SearchStep& step = rig.seen.steps[0];
  EXPECT_EQ(step.support, 3);
  EXPECT_EQ(step.ISO, 1);
  EXPECT_EQ(step.ITG, 1);
  EXPECT_EQ(step.EPS, t.eps);
  EXPECT_DOUBLE_EQ(step.GAM, 273.0);
  const double alfa = t.wx != 0.0 ? 0.0 : 1.5 * kPi;  // the load along +x or along -y
  EXPECT_DOUBLE_EQ(step.FI, film_angle(film, alfa) / kDeg);
  EXPECT_DOUBLE_EQ(step.WX, sc.FS * film.FX);
  EXPECT_DOUBLE_EQ(step.WY, sc.FS * film.FY);
  if (t.ending == returned()) {
    EXPECT_EQ(s.EPS, t.eps);
    EXPECT_EQ(s.GAM, gam);
  }
  EXPECT_TRUE(rig.seen.chi.empty());
}

std::string limit_name(const ::testing::TestParamInfo<Limit>& i) {
  static const char* const names[] = {"TolgEqual", "TolgBelow", "TolwEqual", "TolwBelow"};
  return names[i.index];
}

INSTANTIATE_TEST_SUITE_P(
    Tolerances, IzomesLimits,
    ::testing::Values(
        Limit{"direction error equal to TOLG", 0.3, kLoad, 0.0, 90.0, 1000.0,
              stopped(StopKind::AttitudeLimit, 3)},
        Limit{"direction error below TOLG", 0.3, kLoad, 0.0, 90.000001, 1000.0, returned()},
        Limit{"load error equal to W0 TOLW", 1.0E-20, 0.0, -kLoad, 180.0, 1.0,
              stopped(StopKind::EccentricityLimit, 3)},
        Limit{"load error below W0 TOLW", 1.0E-20, 0.0, -kLoad, 180.0, 1.000001,
              returned()}),
    limit_name);

TEST(Izomes, FilmWithoutForceStopsTheSearch) {
  // A centred journal without supply pressure: the film force is exactly 0.
  const BearingData d = plain_bearing();
  Rig rig;
  const Search s = search(rig.ws, d, 2, 0, 0.0, -kLoad, 0.0, 270 * kDeg, kObr);
  EXPECT_EQ(s.ending, stopped(StopKind::ZeroFilmForce, 2));
  // The search announced itself; the stop comes before any map line.
  EXPECT_EQ(rig.seen.log, std::vector<std::string>{"search_started 2"});
}

TEST(Izomes, StepHalvesOnEveryReversalButNotOnTheFirstStep) {
  // TOLG = 180 degrees accepts every direction, so GAM stays and the film
  // force grows with EPS alone; one map line per eccentricity step.
  BearingData d = plain_bearing();
  const double gam = 300 * kDeg;
  const Film film = film_at(d, 0.47, gam);
  d.TOLG = 180.0;
  d.TOLW = 1.0E-4;
  d.DEPS = 0.1;
  Rig rig;
  const double W = std::hypot(film.FX, film.FY) * Scales(d, kObr).FS;
  const Search s = search(rig.ws, d, 1, 0, 0.0, -W, 0.05, gam, kObr);
  ASSERT_EQ(s.ending, returned());
  EXPECT_NEAR(s.EPS, 0.47, 1.0E-3);
  const std::vector<double> eps = map_eps(rig.seen);
  ASSERT_GE(eps.size(), 6u);
  EXPECT_NEAR(eps[1] - eps[0], 0.1, 1.0E-12);  // the first step is the full DEPS
  double step = 0.1;
  int reversals = 0;
  for (std::size_t k = 2; k < eps.size() && step > 4.0E-3; ++k) {
    const double prev = eps[k - 1] - eps[k - 2], now = eps[k] - eps[k - 1];
    if ((prev > 0) != (now > 0)) {
      step = step / 2;
      ++reversals;
    }
    EXPECT_NEAR(std::fabs(now), step, 1.0E-12) << "step " << k;
  }
  EXPECT_GE(reversals, 2);
}

TEST(Izomes, StepBelowZeroStopsAtTheFloor) {
  // From EPS = 0.05 the film carries five times the load; the step of -0.1
  // lands at the floor (1E-6 in single precision), where the load error is
  // about W0 < 1.5 W0.
  BearingData d = plain_bearing();
  const double gam = 300 * kDeg;
  const Film film = film_at(d, 0.05, gam);
  d.TOLG = 180.0;
  d.TOLW = 1.5;
  d.DEPS = 0.1;
  Rig rig;
  const double W = std::hypot(film.FX, film.FY) * Scales(d, kObr).FS / 5;
  const Search s = search(rig.ws, d, 1, 0, 0.0, -W, 0.05, gam, kObr);
  ASSERT_EQ(s.ending, returned());
  EXPECT_EQ(s.EPS, 9.999999974752427E-7);
  EXPECT_EQ(map_eps(rig.seen), (std::vector<double>{0.05, 9.999999974752427E-7}));
}

TEST(Izomes, FinalPassScalesTheCoefficientsAndGivesTheCharacteristics) {
  BearingData d = plain_bearing();
  d.PZ = 1.0E5;
  const Scales sc(d, kObr);
  const double W = 1.0 * sc.FS;
  Rig plain, last;
  zelbaros::bearing::Final out;
  const Search a = search(plain.ws, d, 1, 0, 0.0, -W, 0.1, 270 * kDeg, kObr);
  const Search b = search(last.ws, d, 1, 1, 0.0, -W, 0.1, 270 * kDeg, kObr, &out);
  ASSERT_EQ(a.ending, returned());
  ASSERT_EQ(b.ending, returned());
  EXPECT_TRUE(plain.seen.chi.empty());
  // The same map; the final pass adds one report of the characteristics.
  std::vector<std::string> map = last.seen.log;
  ASSERT_EQ(last.seen.chi.size(), 1u);
  ASSERT_FALSE(map.empty());
  EXPECT_EQ(map.back().rfind("characteristics 1 ", 0), 0u) << map.back();
  map.pop_back();
  EXPECT_EQ(map, plain.seen.log);
  EXPECT_EQ(b.EPS, a.EPS);
  EXPECT_EQ(b.GAM, a.GAM);
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(film_entry(b.FILM, m), film_entry(a.FILM, m)) << "FILM(" << m << ")";
  for (int m = 5; m <= 12; ++m) {
    const double scale = m <= 8 ? sc.KS : sc.BS;
    const double want = film_entry(a.FILM, m) * scale;
    EXPECT_NEAR(film_entry(b.FILM, m), want, 1.0E-12 * std::fabs(want)) << "FILM(" << m << ")";
  }

  // The characteristics: the same in the result as in the report.
  const zelbaros::Characteristics& chi = last.seen.chi[0];
  const auto fields = [](const zelbaros::Characteristics& c) {
    return std::vector<double>{c.EPS, c.GAM, c.FI, c.GM, c.QC, c.PMAX, c.HMIN};
  };
  EXPECT_EQ(fields(out.chi), fields(chi));
  EXPECT_EQ(chi.EPS, b.EPS);
  EXPECT_DOUBLE_EQ(chi.GAM, b.GAM / kDeg);
  EXPECT_NEAR(chi.FI, 270.0, d.TOLG);  // the direction matched to TOLG
  EXPECT_NEAR(chi.GM, sc.GMS * a.FILM.GM, 1.0E-12 * chi.GM);
  EXPECT_NEAR(chi.QC, sc.QS * a.FILM.QC, 1.0E-12 * chi.QC);
  EXPECT_GT(chi.PMAX, d.PZ);
  EXPECT_NEAR(chi.HMIN, d.C * (1 - b.EPS), 3.0E-3 * chi.HMIN);  // a node lies within 2.5 degrees of GAM
  EXPECT_TRUE(out.segments.empty());  // fields only when asked for
}

// Asked for, the final pass keeps the static field of every lobe in physical
// units: the grid of the lobe, the film of the final position, and the
// pressures from which the peak pressure and the thinnest film were taken.
TEST(Izomes, FinalPassKeepsTheFieldOfEveryLobe) {
  BearingData d = plain_bearing();
  d.NSEG = 2;
  d.seg[0] = {10.0, 170.0, 0.0, -0.5, 36};
  d.seg[1] = {190.0, 350.0, 0.0, 0.5, 48};
  d.NZ = 4;
  d.PZ = 1.0E5;
  Rig rig;
  zelbaros::bearing::Final out;
  const Search s = search(rig.ws, d, 1, 1, 0.0, -Scales(d, kObr).FS, 0.1, 270 * kDeg, kObr,
                          &out, true);
  ASSERT_EQ(s.ending, returned());
  ASSERT_EQ(out.segments.size(), 2u);
  double pmax = 0.0, hmin = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("lobe " + std::to_string(k + 1));
    const zelbaros::SegmentField& f = out.segments[k];
    const zelbaros::Segment& seg = d.seg[k];
    const int NFI1 = seg.NPTS + 1, NZ1 = d.NZ + 1;
    ASSERT_EQ(f.NFI1, NFI1);
    ASSERT_EQ(f.NZ1, NZ1);
    ASSERT_EQ(f.phi.size(), std::size_t(NFI1));
    ASSERT_EQ(f.h.size(), std::size_t(NFI1));
    ASSERT_EQ(f.z.size(), std::size_t(NZ1));
    ASSERT_EQ(f.p.size(), std::size_t(NFI1 * NZ1));
    EXPECT_DOUBLE_EQ(f.phi.front(), seg.FI1 * kDeg);
    EXPECT_NEAR(f.phi.back(), seg.FI2 * kDeg, 1.0E-12);
    EXPECT_EQ(f.z.front(), 0.0);
    EXPECT_DOUBLE_EQ(f.z.back(), d.LB / 2);
    const double ex = s.EPS * std::cos(s.GAM) - seg.OFF1, ey = s.EPS * std::sin(s.GAM) - seg.OFF2;
    for (int i = 0; i < NFI1; ++i) {
      const double phi = f.phi[std::size_t(i)];
      EXPECT_NEAR(f.h[std::size_t(i)], d.C * (1 - (ex * std::cos(phi) + ey * std::sin(phi))),
                  1.0E-12 * d.C)
          << "node " << i + 1;
      hmin = std::min(hmin, f.h[std::size_t(i)]);
      pmax = std::max(pmax, f.p[std::size_t(i)]);  // the mid-plane, J = 1
      EXPECT_EQ(f.p[std::size_t(i + NFI1 * (NZ1 - 1))], 0.0) << "edge node " << i + 1;
    }
    for (int j = 0; j < NZ1 - 1; ++j) {  // the grooves at the supply pressure
      EXPECT_DOUBLE_EQ(f.p[std::size_t(NFI1 * j)], d.PZ) << "row " << j + 1;
      EXPECT_DOUBLE_EQ(f.p[std::size_t(NFI1 - 1 + NFI1 * j)], d.PZ) << "row " << j + 1;
    }
    for (double p : f.p) EXPECT_GE(p, 0.0);  // cavitation: never below ambient (nor NaN)
  }
  EXPECT_EQ(pmax, out.chi.PMAX);
  EXPECT_EQ(hmin, out.chi.HMIN);
}

TEST(Izomes, PlainBearingCarriesADownwardLoad) {
  // L/D = 1, loads of 0.2, 1 and 4 FS along -y, from a cold start.
  const BearingData d = plain_bearing();
  const double FS = Scales(d, kObr).FS;
  double prev_eps = 0.0, prev_gam = 360.0;
  for (double W0 : {0.2, 1.0, 4.0}) {
    Rig rig;
    const Search s = search(rig.ws, d, 1, 0, 0.0, -W0 * FS, 0.1, 270 * kDeg, kObr);
    ASSERT_EQ(s.ending, returned()) << "W0 = " << W0;
    const double carried = std::hypot(s.FILM.FX, s.FILM.FY);
    EXPECT_LT(std::fabs(carried - W0), W0 * d.TOLW * (1 + 1.0E-9)) << "W0 = " << W0;
    const double gam = s.GAM / kDeg;
    EXPECT_GT(gam, 270.0) << "W0 = " << W0;
    EXPECT_LT(gam, prev_gam) << "W0 = " << W0;
    EXPECT_GT(s.EPS, prev_eps) << "W0 = " << W0;
    prev_eps = s.EPS;
    prev_gam = gam;

    // Nothing is carried from one call to the next in the same workspace:
    // the same call again gives the same map and the same position.
    const std::vector<std::string> first = rig.seen.log;
    rig.seen.log.clear();
    const Search r = search(rig.ws, d, 1, 0, 0.0, -W0 * FS, 0.1, 270 * kDeg, kObr);
    EXPECT_EQ(rig.seen.log, first);
    EXPECT_EQ(r.EPS, s.EPS);
    EXPECT_EQ(r.GAM, s.GAM);
  }
}

}  // namespace
