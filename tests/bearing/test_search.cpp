// The equilibrium search of one support (izomes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/bearing/search_fixtures.hpp"

namespace {

using bearing::Film;
using namespace search_fixtures;

const std::string kNazwa = "LOZYSKO1";
constexpr double kObr = 3000.0;
constexpr double kLoad = 1000.0;  // [N], about 0.064 FS of the default bearing

// Film force of the bearing at a position: a zero-load search makes exactly
// one evaluation there.
Film film_at(const BearingFile& f, double eps, double gam) {
  f.write(kNazwa, 9);
  Rig rig;
  Search s = search(rig, kNazwa, 9, 0, 0.0, 0.0, eps, gam, kObr);
  EXPECT_EQ(s.status, 0);
  return s.FILM;
}

// Film angle of a force as the search sees it for a load at ALFA.
double film_angle(const Film& film, double alfa) {
  double phi = 0.0, dgam = 0.0;
  bearing::izomes_kierunek(film(1), film(2), alfa, 90 * kDeg, phi, dgam);
  return phi;
}

// The EPS field of every map line.
std::vector<double> map_eps(const textio::Channel& ch) {
  std::vector<double> eps;
  for (const std::string& r : records(ch)) {
    const auto at = r.find("EPS=");
    if (r.rfind("  ISO=", 0) == 0 && at != std::string::npos)
      eps.push_back(std::atof(r.substr(at + 4, 6).c_str()));
  }
  return eps;
}

const std::regex kMapLine(
    R"(  ISO=[ 0-9]{3} ITG=[ 0-9]{3} FI=[ 0-9.]{6} EPS=[0-9.]{6} GAM=[ 0-9.]{6} WX=[- 0-9.E+]{10} WY=[- 0-9.E+]{10})");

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
    bearing::izomes_kierunek(r.FX, r.FY, r.ALFA * kDeg, 90 * kDeg, phi, dgam);
    EXPECT_NEAR(phi / kDeg, r.PHI, 1.0E-12) << r.what;
    EXPECT_NEAR(dgam / kDeg, r.DGAM, 1.0E-12) << r.what;
  }
}

TEST(Izomes, ZeroLoadMakesOneEvaluationWithoutMap) {
  ScratchDir dir;
  BearingFile f;
  f.PZ = 1.0E5;
  f.write(kNazwa, 1);
  Rig rig;
  const double eps = 0.3, gam = 200 * kDeg;
  Search s = search(rig, kNazwa, 1, 0, 0.0, 0.0, eps, gam, kObr);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.EPS, eps);
  EXPECT_EQ(s.GAM, gam);
  EXPECT_EQ(rig.ws.evaluations, 1);
  EXPECT_EQ(rig.console.text(), "");
  EXPECT_EQ(rig.sld.text(), "");
  EXPECT_EQ(rig.chi.text(), "");
  EXPECT_EQ(s.C, f.C);
  // The final evaluation computes the characteristics.
  for (int m = 3; m <= 12; ++m) EXPECT_NE(s.FILM(m), 0.0) << "FILM(" << m << ")";
}

TEST(Izomes, MissingBearingFileEndsTheRun) {
  ScratchDir dir;
  for (int lp : {1, 10}) {
    Rig rig;
    Search s = search(rig, kNazwa, lp, 0, 0.0, -kLoad, 0.1, 270 * kDeg, kObr);
    EXPECT_EQ(s.status, 1);
    const std::string name = std::string("DAN/LOZYSKO1.II") + char(48 + lp);
    EXPECT_EQ(rig.console.text(), " BRAK ZBIORU " + name + " - KANAL 5\n");
    EXPECT_EQ(rig.sld.text(), "");
  }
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
  int status;
  const char* stop;  // the stop record, or null
};

class IzomesLimits : public ::testing::TestWithParam<Limit> {};

TEST_P(IzomesLimits, EqualityIsNotConvergence) {
  const Limit& t = GetParam();
  ScratchDir dir;
  BearingFile f;
  // Not 270: a uniform film symmetric to the grid would make a perturbation
  // node exactly zero, where the relative test of sor1 never converges.
  const double gam = 273 * kDeg;
  const Film film = film_at(f, t.eps, gam);
  if (t.wx != 0.0) {
    ASSERT_GT(film_angle(film, 0.0), 100 * kDeg);  // the load at 0 is beyond the clip
  } else {
    const double F = std::hypot(film(1), film(2)), W0 = kLoad / f.FS(kObr);
    ASSERT_GT(F, 0.0);
    ASSERT_LT(F, 1.0E-17 * W0);
  }
  f.TOLG = t.TOLG;
  f.TOLW = t.TOLW;
  f.ITGMAX = 1;
  f.ISOM = 1;
  f.write(kNazwa, 3);
  Rig rig;
  Search s = search(rig, kNazwa, 3, 0, t.wx, t.wy, t.eps, gam, kObr);
  ASSERT_EQ(s.status, t.status) << t.what;
  const std::vector<std::string> out = records(rig.console);
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out[2], "               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 3");
  EXPECT_TRUE(std::regex_match(out[4], kMapLine)) << out[4];
  if (t.stop != nullptr) {
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(out.begin() + 5, out.end()),
              (std::vector<std::string>{"", "", t.stop, "", ""}));
  } else {
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(s.EPS, t.eps);
    EXPECT_EQ(s.GAM, gam);
  }
  EXPECT_EQ(rig.sld.text(), rig.console.text());
  EXPECT_EQ(rig.chi.text(), "");
}

std::string limit_name(const ::testing::TestParamInfo<Limit>& i) {
  static const char* const names[] = {"TolgEqual", "TolgBelow", "TolwEqual", "TolwBelow"};
  return names[i.index];
}

INSTANTIATE_TEST_SUITE_P(
    Tolerances, IzomesLimits,
    ::testing::Values(
        Limit{"direction error equal to TOLG", 0.3, kLoad, 0.0, 90.0, 1000.0, 2,
              "     OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  3"},
        Limit{"direction error below TOLG", 0.3, kLoad, 0.0, 90.000001, 1000.0, 0, nullptr},
        Limit{"load error equal to W0 TOLW", 1.0E-20, 0.0, -kLoad, 180.0, 1.0, 2,
              "     OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.= 3"},
        Limit{"load error below W0 TOLW", 1.0E-20, 0.0, -kLoad, 180.0, 1.000001, 0, nullptr}),
    limit_name);

TEST(Izomes, FilmWithoutForceStopsTheSearch) {
  // A centred journal without supply pressure: the film force is exactly 0.
  ScratchDir dir;
  BearingFile f;
  f.write(kNazwa, 2);
  Rig rig;
  Search s = search(rig, kNazwa, 2, 0, 0.0, -kLoad, 0.0, 270 * kDeg, kObr);
  EXPECT_EQ(s.status, 2);
  const std::vector<std::string> expected = {
      "", "", "               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 2", "", "", "",
      "     OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.= 2", "", ""};
  EXPECT_EQ(records(rig.console), expected);
  EXPECT_EQ(rig.sld.text(), rig.console.text());
}

TEST(Izomes, StepHalvesOnEveryReversalButNotOnTheFirstStep) {
  // TOLG = 180 degrees accepts every direction, so GAM stays and the film
  // force grows with EPS alone; one map line per eccentricity step.
  ScratchDir dir;
  BearingFile f;
  const double gam = 300 * kDeg;
  const Film film = film_at(f, 0.47, gam);
  f.TOLG = 180.0;
  f.TOLW = 1.0E-4;
  f.DEPS = 0.1;
  f.write(kNazwa, 1);
  Rig rig;
  const double W = std::hypot(film(1), film(2)) * f.FS(kObr);
  Search s = search(rig, kNazwa, 1, 0, 0.0, -W, 0.05, gam, kObr);
  ASSERT_EQ(s.status, 0);
  EXPECT_NEAR(s.EPS, 0.47, 1.0E-3);
  const std::vector<double> eps = map_eps(rig.console);
  ASSERT_GE(eps.size(), 6u);
  EXPECT_NEAR(eps[1] - eps[0], 0.1, 2.0E-4);  // the first step is the full DEPS
  double step = 0.1;
  int reversals = 0;
  for (std::size_t k = 2; k < eps.size() && step > 4.0E-3; ++k) {
    const double prev = eps[k - 1] - eps[k - 2], now = eps[k] - eps[k - 1];
    if ((prev > 0) != (now > 0)) {
      step = step / 2;
      ++reversals;
    }
    EXPECT_NEAR(std::fabs(now), step, 2.0E-4) << "step " << k;
  }
  EXPECT_GE(reversals, 2);
}

TEST(Izomes, StepBelowZeroStopsAtTheFloor) {
  // From EPS = 0.05 the film carries five times the load; the step of -0.1
  // lands at the floor, where the load error is about W0 < 1.5 W0.
  ScratchDir dir;
  BearingFile f;
  const double gam = 300 * kDeg;
  const Film film = film_at(f, 0.05, gam);
  f.TOLG = 180.0;
  f.TOLW = 1.5;
  f.DEPS = 0.1;
  f.write(kNazwa, 1);
  Rig rig;
  const double W = std::hypot(film(1), film(2)) * f.FS(kObr) / 5;
  Search s = search(rig, kNazwa, 1, 0, 0.0, -W, 0.05, gam, kObr);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.EPS, 9.999999974752427E-7);
  EXPECT_EQ(map_eps(rig.console), (std::vector<double>{0.05, 0.0}));
}

TEST(Izomes, FinalPassScalesTheCoefficientsAndWritesTheCharacteristics) {
  ScratchDir dir;
  BearingFile f;
  f.PZ = 1.0E5;
  f.write(kNazwa, 1);
  const double W = 1.0 * f.FS(kObr);
  Rig plain, last;
  Search a = search(plain, kNazwa, 1, 0, 0.0, -W, 0.1, 270 * kDeg, kObr);
  Search b = search(last, kNazwa, 1, 1, 0.0, -W, 0.1, 270 * kDeg, kObr);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(plain.chi.text(), "");
  EXPECT_EQ(last.console.text(), plain.console.text());
  EXPECT_EQ(b.EPS, a.EPS);
  EXPECT_EQ(b.GAM, a.GAM);
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(b.FILM(m), a.FILM(m)) << "FILM(" << m << ")";
  for (int m = 5; m <= 12; ++m) {
    const double scale = m <= 8 ? f.KS(kObr) : f.BS();
    EXPECT_NEAR(b.FILM(m), a.FILM(m) * scale, 1.0E-12 * std::fabs(a.FILM(m) * scale))
        << "FILM(" << m << ")";
  }

  const std::vector<std::string> chi = records(last.chi);
  ASSERT_EQ(chi.size(), 1u);
  const std::regex layout(
      R"(  [0-9.]{6}     [ 0-9.]{6}     [ 0-9.]{6}     \.\d{4}E[-+]\d\d  \.\d{4}E[-+]\d\d  \.\d{4}E[-+]\d\d    \.\d{4}E[-+]\d\d)");
  ASSERT_TRUE(std::regex_match(chi[0], layout)) << chi[0];
  std::istringstream in(chi[0]);
  double eps, gam, fi, gm, qc, pmax, hmin;
  in >> eps >> gam >> fi >> gm >> qc >> pmax >> hmin;
  EXPECT_NEAR(eps, b.EPS, 5.1E-5);
  EXPECT_NEAR(gam, b.GAM / kDeg, 5.1E-3);
  EXPECT_NEAR(fi, 270.0, 0.1 + 5.1E-3);  // the direction matched to TOLG
  EXPECT_NEAR(gm, f.GMS(kObr) * a.FILM(3), 5.1E-4 * gm);
  EXPECT_NEAR(qc, f.QS(kObr) * a.FILM(4), 5.1E-4 * qc);
  EXPECT_GT(pmax, f.PZ);
  EXPECT_NEAR(hmin, f.C * (1 - b.EPS), 3.0E-3 * hmin);  // a node lies within 2.5 degrees of GAM
}

TEST(Izomes, PlainBearingCarriesADownwardLoad) {
  // L/D = 1, loads of 0.2, 1 and 4 FS along -y, from a cold start.
  ScratchDir dir;
  BearingFile f;
  f.write(kNazwa, 1);
  const double FS = f.FS(kObr);
  double prev_eps = 0.0, prev_gam = 360.0;
  for (double W0 : {0.2, 1.0, 4.0}) {
    Rig rig;
    Search s = search(rig, kNazwa, 1, 0, 0.0, -W0 * FS, 0.1, 270 * kDeg, kObr);
    ASSERT_EQ(s.status, 0) << "W0 = " << W0;
    const double carried = std::hypot(s.FILM(1), s.FILM(2));
    EXPECT_LT(std::fabs(carried - W0), W0 * f.TOLW * (1 + 1.0E-9)) << "W0 = " << W0;
    const double gam = s.GAM / kDeg;
    EXPECT_GT(gam, 270.0) << "W0 = " << W0;
    EXPECT_LT(gam, prev_gam) << "W0 = " << W0;
    EXPECT_GT(s.EPS, prev_eps) << "W0 = " << W0;
    prev_eps = s.EPS;
    prev_gam = gam;

    // Nothing is carried from one call to the next: the same call again
    // gives the same map and the same position.
    Rig again;
    Search r = search(again, kNazwa, 1, 0, 0.0, -W0 * FS, 0.1, 270 * kDeg, kObr);
    EXPECT_EQ(again.console.text(), rig.console.text());
    EXPECT_EQ(r.EPS, s.EPS);
    EXPECT_EQ(r.GAM, s.GAM);
  }
}

}  // namespace
