// The rotor model with the film coefficients of static solutions: the
// threshold of a rigid rotor against the critical journal mass, and the two
// eigensolvers on the three-support example.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "dynamics/dynamics.hpp"
#include "tests/support/examples.hpp"

namespace zd = zelbaros::dynamics;

namespace {

using zelbaros::test_support::example_dir;

constexpr double kPi = 3.14159265358979323846;

// Where f changes sign from negative to positive between a grid's points,
// refined by bisection; NaN when it never does.
double first_crossing(const std::function<double(double)>& f, double from, double to, double step) {
  double a = from, fa = f(a);
  for (double b = from + step; b <= to + 1e-9; b += step) {
    const double fb = f(b);
    if (fa < 0.0 && fb >= 0.0) {
      for (int k = 0; k < 30; ++k) {
        const double m = 0.5 * (a + b);
        (f(m) < 0.0 ? a : b) = m;
      }
      return 0.5 * (a + b);
    }
    a = b;
    fa = fb;
  }
  return std::nan("");
}

}  // namespace

// A rigid symmetric rotor: a disc midway between two identical plain bearings
// (the demo's) on a stiff shaft, the disc's weight as the load. Its
// cylindrical whirl is that of a journal of half the rotor's mass m in each
// bearing, whose stability limit with the coefficients at speed w is
//   Keq = (kxx cyy + kyy cxx - kxy cyx - kyx cxy) / (cxx + cyy),
//   nu^2 = ((Keq - kxx)(Keq - kyy) - kxy kyx) / (cxx cyy - cxy cyx),
//   critical mass Keq / nu^2, whirl frequency nu.
// The threshold is where the critical mass falls to m / 2; the rotor model's
// threshold is where its least damped mode's decrement turns negative.
TEST(RigidRotorStability, ThresholdAndWhirlRatioMatchCriticalJournalMass) {
  zelbaros::ReadResult in = zelbaros::read_case(example_dir("demo"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  zelbaros::CaseData c = in.data;
  const double mass = 800.0;
  c.E = 2.1e14;  // rigid against the films
  c.IBELKA = 0;
  c.IGAF = 0;
  c.elements = {{0.25, 0.1, 0.0, 0.1, 0.0}, {0.25, 0.1, 0.0, 0.1, 0.0}};
  const double per_bearing = (mass + c.RO * kPi / 4.0 * 0.1 * 0.1 * 0.5) / 2.0;
  c.loads = {{7, -mass * 9.81}};
  zelbaros::Support s = c.supports[0];
  s.NWP = 1;
  c.supports = {s, s};
  c.supports[1].NWP = 3;
  c.discs = {{2, mass, 2.0, 0.0}};

  auto run_at = [&](double rpm) {
    zelbaros::CaseData d = c;
    d.OBR = rpm;
    zelbaros::RunOptions o;
    o.keep_fields = false;
    zelbaros::RunResult r = zelbaros::run(d, o);
    EXPECT_EQ(r.status, zelbaros::Status::Finished) << rpm;
    return std::pair{d, r};
  };
  struct Limit {
    double mass, nu;
  };
  auto critical = [&](double rpm) {
    const auto [d, r] = run_at(rpm);
    zd::BearingCoefficients b = zd::coefficients(r.bearings[0], 1);
    const double keq = (b.kxx * b.cyy + b.kyy * b.cxx - b.kxy * b.cyx - b.kyx * b.cxy) / (b.cxx + b.cyy);
    const double nu2 = ((keq - b.kxx) * (keq - b.kyy) - b.kxy * b.kyx) / (b.cxx * b.cyy - b.cxy * b.cyx);
    return Limit{keq / nu2, std::sqrt(nu2)};
  };
  auto least_damped = [&](double rpm) {
    const auto [d, r] = run_at(rpm);
    const zd::ModeSet ms = zd::damped_modes(zd::form_rotor(d, r), 4);
    const zd::Mode* low = &ms.modes.at(0);
    for (const zd::Mode& m : ms.modes)
      if (m.log_dec < low->log_dec) low = &m;
    return *low;
  };

  const double closed = first_crossing([&](double rpm) { return per_bearing - critical(rpm).mass; },
                                       1000.0, 20000.0, 1000.0);
  const double model = first_crossing([&](double rpm) { return -least_damped(rpm).log_dec; },
                                      1000.0, 20000.0, 1000.0);
  ASSERT_FALSE(std::isnan(closed));
  EXPECT_NEAR(model / closed, 1.0, 0.002);
  const double w = closed * kPi / 30.0;
  const zd::Mode at = least_damped(model);
  EXPECT_NEAR(at.omega_d / (model * kPi / 30.0), critical(closed).nu / w, 0.002);
  EXPECT_EQ(at.whirl, zd::Whirl::Forward);
}

// The three-support example (supports in series with .GAF) at its speed: the
// block Arnoldi iteration gives the dense solver's modes.
TEST(Eigensolvers, ArnoldiMatchesDenseOnTheThreeSupportExample) {
  zelbaros::ReadResult in = zelbaros::read_case(example_dir("three_supports"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  const zelbaros::RunResult r = zelbaros::run(in.data);
  ASSERT_EQ(r.status, zelbaros::Status::Finished);
  const zd::RotorModel m = zd::form_rotor(in.data, r);
  EXPECT_EQ(m.dofs, 4 * 11 + 6);
  const zd::ModeSet a = zd::damped_modes(m, 8, zd::Solver::Arnoldi);
  const zd::ModeSet d = zd::damped_modes(m, 8, zd::Solver::Dense);
  ASSERT_EQ(a.modes.size(), 8u);
  ASSERT_EQ(d.modes.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_LT(std::abs(a.modes[i].lambda - d.modes[i].lambda), 1e-8 * std::abs(d.modes[i].lambda)) << i;
    EXPECT_EQ(a.modes[i].whirl, d.modes[i].whirl) << i;
    for (std::size_t n = 0; n < d.modes[i].shape.size(); ++n)
      EXPECT_LT(std::abs(a.modes[i].shape[n].y - d.modes[i].shape[n].y), 1e-6) << i << " node " << n + 1;
  }
}

// The supports of a case: the film of each bearing at its node, and with
// IGAF = 2 the .GAF structure (layout and signs of .GAB) behind a housing.
TEST(FormRotor, FilmsAndStructuresOfTheCase) {
  for (const char* name : {"demo", "three_supports"}) {
    SCOPED_TRACE(name);
    zelbaros::ReadResult in = zelbaros::read_case(example_dir(name));
    ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
    const zelbaros::CaseData& c = in.data;
    const zelbaros::RunResult r = zelbaros::run(c);
    ASSERT_EQ(r.status, zelbaros::Status::Finished);
    const zd::RotorModel m = zd::form_rotor(c, r);
    const zd::RotorModel shaft = zd::form_shaft(c);
    const bool series = c.IGAF == 2;
    ASSERT_EQ(m.dofs, 4 * (static_cast<int>(c.elements.size()) + 1) +
                          (series ? 2 * static_cast<int>(c.supports.size()) : 0));
    ASSERT_EQ(m.supports.size(), c.supports.size());
    for (std::size_t s = 0; s < c.supports.size(); ++s) {
      const zelbaros::BearingResult& b = r.bearings[s];
      const std::array<double, 8>& g = c.supports[s].GAF;
      const int x = zd::RotorModel::dof(c.supports[s].NWP, 0), y = zd::RotorModel::dof(c.supports[s].NWP, 2);
      // kxy = -GAM12 in F = -K x - C xdot, added to the shaft's own stiffness.
      EXPECT_DOUBLE_EQ(m.at(m.K, x, y) - shaft.at(shaft.K, x, y), -b.K[1]);
      EXPECT_DOUBLE_EQ(m.at(m.C, y, x), -b.B[2]);
      if (series) {
        const int h = m.supports[s].housing;
        EXPECT_DOUBLE_EQ(m.at(m.K, x, h), b.K[0]);
        EXPECT_DOUBLE_EQ(m.at(m.K, h, h), -b.K[0] - g[0]);
        EXPECT_DOUBLE_EQ(m.at(m.K, h + 1, h + 1), -b.K[3] - g[3]);
        EXPECT_DOUBLE_EQ(m.at(m.C, h, h + 1), -b.B[1] - g[5]);
        EXPECT_EQ(m.at(m.M, h, h), 0.0);
      } else {
        EXPECT_EQ(m.supports[s].housing, -1);
      }
    }
  }
}

// A rigid rotor on two supports whose films (kf) and structures (ks) act in
// series: its cylindrical mode has the natural frequency of the series
// stiffness, sqrt(2 kf ks / (kf + ks) / m) (springs in parallel would give
// sqrt(2 (kf + ks) / m)).
TEST(FormRotor, FilmAndStructureOfACaseActInSeries) {
  zelbaros::ReadResult in = zelbaros::read_case(example_dir("demo"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  zelbaros::CaseData c = in.data;
  const double mass = 500.0, kf = 4e7, ks = 1e7;
  c.E = 2.1e17;  // rigid against the supports
  c.RO = 0.0;
  c.IBELKA = 0;
  c.IGAF = 2;
  c.elements = {{0.5, 0.1, 0.0, 0.1, 0.0}, {0.5, 0.1, 0.0, 0.1, 0.0}};
  c.discs = {{2, mass, 0.5, 0.0}};
  zelbaros::Support s = c.supports[0];
  s.GAF = {-ks, 0.0, 0.0, -ks, 0.0, 0.0, 0.0, 0.0};  // the signs of .GAB
  c.supports = {s, s};
  c.supports[0].NWP = 1;
  c.supports[1].NWP = 3;
  zelbaros::RunResult r;
  r.status = zelbaros::Status::Finished;
  r.bearings.resize(2);
  for (zelbaros::BearingResult& b : r.bearings) b.K = {-kf, 0.0, 0.0, -kf};
  c.OBR = 0.0;
  const zd::ModeSet ms = zd::damped_modes(zd::form_rotor(c, r), 4);
  ASSERT_FALSE(ms.modes.empty());
  const double series = kf * ks / (kf + ks);
  EXPECT_NEAR(ms.modes[0].omega_d / std::sqrt(2.0 * series / mass), 1.0, 1e-6);
}
