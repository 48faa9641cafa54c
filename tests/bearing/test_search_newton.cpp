// The Newton search of one support (izomes_newton): where the standard search
// finishes it finds the same position; where the standard search stops it
// finishes, and the film force at the position found, evaluated again by the
// film routines alone, balances the load; a load that no film above HLIM can
// carry stops it with its residual after a bounded number of evaluations;
// its map, zero loads, starts outside the bore and the final pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/bearing_file.hpp"
#include "tests/support/film_force.hpp"

namespace {

using zelbaros::BearingData;
using zelbaros::StopKind;
using namespace zelbaros::test_support;

// One izomes_newton call, as search makes one izomes call.
Search newton(zelbaros::bearing::Workspace& ws, const BearingData& d, int lp, int last, double wx,
              double wy, double eps, double gam, double obr,
              zelbaros::bearing::Final* out = nullptr, bool keep_fields = false) {
  return search(ws, d, lp, last, wx, wy, eps, gam, obr, out, keep_fields, zelbaros::Search::Newton);
}

// Film thickness [units of C] at its thinnest node over every lobe.
double thinnest(const BearingData& d, double eps, double gam) {
  Rig rig;
  double hmin = 2.0;
  for (int i = 0; i < d.NSEG; ++i) {
    const double fi1 = d.seg[i].FI1 * kDeg, fi2 = d.seg[i].FI2 * kDeg;
    set_grid(rig.ws, fi1, fi2, d.seg[i].NPTS, d.NZ);
    zelbaros::bearing::szczel(rig.ws, eps, gam, d.seg[i].OFF1, d.seg[i].OFF2, fi1, rig.ws.b1.DFI,
                    rig.ws.b1.NFI1, rig.ws.H, rig.ws.DH, -1.0);
    for (int k = 1; k <= rig.ws.b1.NFI1; ++k) hmin = std::fmin(hmin, rig.ws.H(k));
  }
  return hmin;
}

// The demo bearing: a full film from the supply hole at 95 degrees, L/D 0.5.
BearingData fed_bearing() {
  BearingData b = plain_bearing();
  b.LB = 0.05;
  b.HLIM = 5.0E-6;
  b.seg[0] = {95.0, 445.0, 0.0, 0.0, 36};
  b.PZ = 1.0E5;
  b.NZ = 4;
  b.ACC = 1.0E-4;
  b.IMAX = 2000;
  b.TOLG = 0.2;
  b.ITGMAX = 40;
  b.ISOM = 60;
  return b;
}

// Two lobes whose centres are offset towards the journal (a preloaded
// lemon bore): at zero load the journal sits at the centre.
BearingData lobed_bearing(double off) {
  BearingData b = fed_bearing();
  b.NSEG = 2;
  b.seg[0] = {10.0, 170.0, 0.0, off, 36};
  b.seg[1] = {190.0, 350.0, 0.0, -off, 36};
  b.PZ = 0.0;
  return b;
}

struct Case {
  const char* name;
  BearingData d;
  double obr, wx, wy;   // speed [rev/min], load [N]
  double eps, gam;      // start, gam in degrees
};

// Cases on which the standard search stops.
std::vector<Case> hard_cases() {
  BearingData offset_lobe = lobed_bearing(0.5);
  offset_lobe.seg[0].OFF1 = 0.3;  // one lobe shifted sideways: no symmetry to fall back on
  BearingData tight = fed_bearing();
  tight.ITGMAX = 10;
  return {
      {"light load, supply pressure", fed_bearing(), 3000.0, 0.0, -20.0, 0.5, 300.0},
      {"high speed, supply pressure", fed_bearing(), 9000.0, 0.0, -905.0, 0.1092, 352.49},
      {"offset lobes near zero load", offset_lobe, 3000.0, 5.0, -5.0, 0.3, 200.0},
      {"sideways load, start opposite", tight, 3000.0, 3000.0, 0.0, 0.6, 90.0},
  };
}

TEST(IzomesNewton, FinishesWhereTheStandardSearchStopsAndBalancesTheLoad) {
  for (const Case& c : hard_cases()) {
    SCOPED_TRACE(c.name);
    Rig standard;
    const Search s = search(standard.ws, c.d, 1, 0, c.wx, c.wy, c.eps, c.gam * kDeg, c.obr);
    EXPECT_EQ(s.ending.status, zelbaros::Status::Stopped) << s.ending;

    Rig rig;
    zelbaros::bearing::Final out;
    const Search n = newton(rig.ws, c.d, 1, 1, c.wx, c.wy, c.eps, c.gam * kDeg, c.obr, &out);
    ASSERT_EQ(n.ending, returned());
    double fx = 0.0, fy = 0.0;
    film_force(c.d, c.obr, n.EPS, n.GAM, fx, fy);
    const double W = std::hypot(c.wx, c.wy);
    EXPECT_LE(std::hypot(fx + c.wx, fy + c.wy), c.d.TOLW * W) << fx << " " << fy;
    EXPECT_NEAR(out.residual, std::hypot(fx + c.wx, fy + c.wy), 1.0E-9 * W);
    EXPECT_GT(thinnest(c.d, n.EPS, n.GAM), c.d.HLIM / c.d.C);
    // Faster than the standard search's failure.
    EXPECT_LT(rig.ws.evaluations, standard.ws.evaluations);
  }
}

TEST(IzomesNewton, AgreesWithTheStandardSearchWhereItFinishes) {
  BearingData plain = plain_bearing();
  plain.TOLW = 1.0E-4;
  plain.TOLG = 0.01;
  plain.ITGMAX = 200;
  plain.ISOM = 300;
  BearingData fed = fed_bearing();
  fed.TOLW = 1.0E-4;
  fed.TOLG = 0.01;
  fed.ITGMAX = 200;
  fed.ISOM = 300;
  BearingData lobed = lobed_bearing(0.25);
  lobed.TOLW = 1.0E-4;
  lobed.TOLG = 0.01;
  lobed.ITGMAX = 200;
  lobed.ISOM = 300;
  const Case cases[] = {
      {"plain, moderate load", plain, 3000.0, 0.0, -2000.0, 0.5, 315.0},
      {"plain, heavy load", plain, 3000.0, 0.0, -20000.0, 0.5, 315.0},
      {"supply pressure, demo load", fed, 3000.0, 0.0, -2453.0, 0.5, 300.0},
      {"two offset lobes, oblique load", lobed, 3000.0, 800.0, -1500.0, 0.3, 280.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig standard, rig;
    const Search s = search(standard.ws, c.d, 1, 0, c.wx, c.wy, c.eps, c.gam * kDeg, c.obr);
    ASSERT_EQ(s.ending, returned());
    const Search n = newton(rig.ws, c.d, 1, 0, c.wx, c.wy, c.eps, c.gam * kDeg, c.obr);
    ASSERT_EQ(n.ending, returned());
    EXPECT_NEAR(n.EPS, s.EPS, 0.001);
    EXPECT_NEAR(std::remainder(n.GAM - s.GAM, 2 * kPi) / kDeg, 0.0, 0.1);
    EXPECT_LT(rig.ws.evaluations, standard.ws.evaluations);
  }
}

// The equilibrium of this load lies where the film is thinner than HLIM. In
// the final pass the search stops with the least residual of its map and the
// capacity of the film along the load; before it, the journal waits at that
// position and the observer hears of it. No trial leaves the admissible region.
TEST(IzomesNewton, LoadBeyondTheFilmFloorStopsOnlyInTheFinalPass) {
  BearingData d = fed_bearing();
  d.HLIM = 4.0E-5;  // 0.4 C: the journal may not pass eps = 0.6
  const double W = 20000.0;
  zelbaros::bearing::Bearing B;
  zelbaros::bearing::dane(d, 3000.0, B);
  const auto least = [&](const Rig& rig) {
    double r = HUGE_VAL;
    for (const zelbaros::SearchStep& st : rig.seen.steps) {
      r = std::fmin(r, std::hypot(st.WX, st.WY - W));
      // (the map's attitude in degrees, turned back, may round onto the edge)
      EXPECT_GT(thinnest(d, st.EPS, st.GAM * kDeg), d.HLIM / d.C - 1.0E-12);
    }
    return r;
  };
  {
    Rig rig;
    double X0, Y0, C, eps = 0.5, gam = 300 * kDeg;
    zelbaros::bearing::Film film;
    try {
      zelbaros::bearing::izomes_newton(rig.ws, B, 2, 1, 0.0, -W, X0, Y0, C, eps, gam, film);
      FAIL() << "no stop";
    } catch (const zelbaros::common::RunStopped& s) {
      EXPECT_EQ(s.kind, StopKind::NewtonNoConvergence);
      EXPECT_EQ(s.support, 2);
      EXPECT_NEAR(s.residual, least(rig), 1.0E-6 * W);
      EXPECT_GT(s.residual, d.TOLW * W);
      EXPECT_NEAR(s.newton.W, W, 1.0E-9 * W);
      EXPECT_NEAR(s.newton.direction, 270.0, 1.0E-9);
      EXPECT_TRUE(s.newton.on_edge);
      EXPECT_GT(s.newton.capacity, 0.05 * W);
      EXPECT_LT(s.newton.capacity, W);
      EXPECT_GT(s.newton.lower_capacity, s.newton.capacity);  // a film allowed thinner
      EXPECT_EQ(s.newton.groove, 0);
    }
    EXPECT_EQ(std::count(rig.seen.log.begin(), rig.seen.log.end(), "film_floor"), 0);
  }
  {
    Rig rig;
    const Search n = newton(rig.ws, d, 2, 0, 0.0, -W, 0.5, 300 * kDeg, 3000.0);
    ASSERT_EQ(n.ending, returned());
    ASSERT_GE(rig.seen.log.size(), 1u);
    EXPECT_EQ(rig.seen.log.back().rfind("no_equilibrium 2 ", 0), 0u) << rig.seen.log.back();
    double fx = 0.0, fy = 0.0;
    film_force(d, 3000.0, n.EPS, n.GAM, fx, fy);
    EXPECT_NEAR(std::hypot(fx, fy - W), least(rig), 1.0E-3 * W);
    EXPECT_LT(thinnest(d, n.EPS, n.GAM), d.HLIM / d.C + 0.01);  // on the edge
  }
}

// A floor no film reaches: nothing is admissible, the search says so at once.
TEST(IzomesNewton, AFloorAboveTheClearanceStopsAtOnce) {
  BearingData d = fed_bearing();
  d.HLIM = 2 * d.C;
  Rig rig;
  zelbaros::bearing::Bearing B;
  zelbaros::bearing::dane(d, 3000.0, B);
  double X0, Y0, C, eps = 0.3, gam = 300 * kDeg;
  zelbaros::bearing::Film film;
  try {
    zelbaros::bearing::izomes_newton(rig.ws, B, 1, 1, 0.0, -2453.0, X0, Y0, C, eps, gam, film);
    FAIL() << "no stop";
  } catch (const zelbaros::common::RunStopped& s) {
    EXPECT_EQ(s.kind, StopKind::NewtonNoConvergence);
    EXPECT_FALSE(s.newton.admissible);
    EXPECT_EQ(s.newton.capacity, 0.0);
  }
  EXPECT_LE(rig.ws.evaluations, 5);
}

TEST(IzomesNewton, MapLinesNumberTheStepsAndTheirTrials) {
  Rig rig;
  const Search n = newton(rig.ws, fed_bearing(), 3, 0, 0.0, -2453.0, 0.5, 300 * kDeg, 3000.0);
  ASSERT_EQ(n.ending, returned());
  ASSERT_EQ(rig.seen.log.front(), "search_started 3");
  ASSERT_GE(rig.seen.steps.size(), 3u);
  EXPECT_EQ(rig.seen.steps.front().ISO, 0);
  EXPECT_EQ(rig.seen.steps.front().ITG, 1);
  for (std::size_t k = 1; k < rig.seen.steps.size(); ++k) {
    EXPECT_GE(rig.seen.steps[k].ISO, rig.seen.steps[k - 1].ISO);
    EXPECT_LE(rig.seen.steps[k].ISO, rig.seen.steps[k - 1].ISO + 1);
  }
  // One evaluation per line; the last line is the position returned.
  EXPECT_EQ(rig.ws.evaluations, static_cast<long long>(rig.seen.steps.size()));
  EXPECT_EQ(rig.seen.steps.back().EPS, n.EPS);
  EXPECT_EQ(rig.seen.steps.back().GAM, n.GAM / kDeg);
}

// A heavy load from a start near the centre, where the film is soft: the
// first Newton step points many clearances beyond the bore, and only a step
// halved four times or more is inside and lowers the residual. The Newton
// steps alone converge (one attempt: the map's step number never falls), with
// few evaluations, at a position that carries the load.
TEST(IzomesNewton, AStepFarBeyondTheBoreIsHalvedUntilItLowersTheResidual) {
  const struct Row {
    const char* what;
    BearingData d;
    double load;  // [FS], straight down
  } rows[] = {
      {"plain bearing", plain_bearing(), 10.0},
      {"two lobes offset by 0.25 C", lobed_bearing(0.25), 10.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const double W = r.load * Scales(r.d, 3000.0).FS;
    Rig rig;
    const Search n = newton(rig.ws, r.d, 1, 0, 0.0, -W, 0.01, 90 * kDeg, 3000.0);
    ASSERT_EQ(n.ending, returned());
    int most = 0;
    for (std::size_t k = 1; k < rig.seen.steps.size(); ++k) {
      EXPECT_GE(rig.seen.steps[k].ISO, rig.seen.steps[k - 1].ISO);
      most = std::max(most, rig.seen.steps[k].ITG);
    }
    EXPECT_GE(most, 5);  // a trial of 1/16 of a step or less
    EXPECT_LE(rig.ws.evaluations, 15);
    double fx = 0.0, fy = 0.0;
    film_force(r.d, 3000.0, n.EPS, n.GAM, fx, fy);
    EXPECT_LE(std::hypot(fx, fy - W), r.d.TOLW * W);
  }
}

TEST(IzomesNewton, ZeroLoadFindsThePositionWithoutFilmForce) {
  struct Row {
    const char* what;
    BearingData d;
    double eps, gam;  // start
  };
  BearingData shifted = lobed_bearing(0.4);
  shifted.seg[0].OFF1 = 0.2;
  const Row rows[] = {
      {"full film with supply pressure: the centre", fed_bearing(), 0.4, 200.0},
      {"offset lobes, one shifted sideways", shifted, 0.1, 30.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Rig rig;
    const Search n = newton(rig.ws, r.d, 1, 0, 0.0, 0.0, r.eps, r.gam * kDeg, 3000.0);
    ASSERT_EQ(n.ending, returned());
    double fx = 0.0, fy = 0.0;
    film_force(r.d, 3000.0, n.EPS, n.GAM, fx, fy);
    const Scales sc(r.d, 3000.0);
    EXPECT_LE(std::hypot(fx, fy), 1.0E-6 * sc.FS);  // the floor of a zero load
  }
}

TEST(IzomesNewton, StartOutsideTheBoreIsPulledIn) {
  BearingData d = fed_bearing();
  Rig rig;
  const Search n = newton(rig.ws, d, 1, 0, 0.0, -2453.0, 1.5, 300 * kDeg, 3000.0);
  ASSERT_EQ(n.ending, returned());
  EXPECT_LT(rig.seen.steps.front().EPS, 1.0 - d.HLIM / d.C);
  EXPECT_EQ(std::count(rig.seen.log.begin(), rig.seen.log.end(), "film_floor"), 0);
}

TEST(IzomesNewton, FinalPassGivesTheCharacteristicsAtThePositionFound) {
  // From the standard search's own equilibrium both final passes evaluate the
  // film at nearly the same place: the results agree to the tolerances.
  BearingData d = fed_bearing();
  Rig standard, rig;
  zelbaros::bearing::Final so, no;
  const Search s = search(standard.ws, d, 1, 1, 0.0, -2453.0, 0.5, 300 * kDeg, 3000.0, &so, true);
  ASSERT_EQ(s.ending, returned());
  const Search n = newton(rig.ws, d, 1, 1, 0.0, -2453.0, s.EPS, s.GAM, 3000.0, &no, true);
  ASSERT_EQ(n.ending, returned());
  ASSERT_EQ(rig.seen.chi.size(), 1u);
  EXPECT_EQ(rig.seen.chi[0].EPS, no.chi.EPS);
  EXPECT_EQ(no.chi.EPS, n.EPS);
  EXPECT_NEAR(no.chi.FI, 270.0, 0.1);
  EXPECT_LE(no.residual, d.TOLW * 2453.0);
  ASSERT_EQ(no.segments.size(), 1u);
  EXPECT_EQ(no.segments[0].NFI1, 37);
  for (int m = 5; m <= 12; ++m)
    EXPECT_NEAR(film_entry(n.FILM, m), film_entry(s.FILM, m),
                0.02 * std::fabs(film_entry(s.FILM, m)) + 1.0)
        << "FILM(" << m << ")";
  EXPECT_NEAR(no.chi.GM, so.chi.GM, 0.01 * so.chi.GM);
  EXPECT_NEAR(no.chi.QC, so.chi.QC, 0.01 * so.chi.QC);
}

}  // namespace
