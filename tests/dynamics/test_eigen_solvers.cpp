// The eigen-solvers on systems whose eigenvalues are known: the decrement
// and damping ratio of a damped disc, a support of negative stiffness
// (real roots, one growing), and a disc too heavy for double precision,
// which must end with a reason instead of iterating.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>

#include "dynamics/dynamics.hpp"
#include "tests/support/examples.hpp"

namespace zd = zelbaros::dynamics;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kE = 2.1e11;

// A disc of `mass` at the middle of a massless shaft of length l on springs
// k at both ends, a damper c at the disc: in translation a single degree of
// freedom of stiffness 1 / (1 / ks + 1 / (2 k)), ks = 48 E I / l^3.
struct DiscOnSprings {
  double l = 0.6, D = 0.05, mass = 40.0;
  double ks() const { return 48.0 * kE * (kPi * std::pow(D, 4) / 64.0) / std::pow(l, 3); }
  double k_eff(double k) const { return 1.0 / (1.0 / ks() + 1.0 / (2.0 * k)); }
  zd::RotorModel model(double k, double c, double rpm) const {
    zd::RotorModel m = zd::form_shaft({{l / 2, D, 0, D, 0}, {l / 2, D, 0, D, 0}}, kE, 0.0, 0.3, false);
    zd::add_disc(m, {2, mass, 0.05, 0.1});
    zd::add_spring(m, 1, k);
    zd::add_spring(m, 3, k);
    zd::add_spring(m, 2, 0.0, c);
    m.speed_rpm = rpm;
    return m;
  }
};

}  // namespace

// lambda = -zeta wn +- i wn sqrt(1 - zeta^2): the decrement 2 pi zeta /
// sqrt(1 - zeta^2) and the damping ratio zeta, from light to heavy damping.
TEST(Eigensolvers, DecrementAndDampingRatioOfADampedDisc) {
  const DiscOnSprings s;
  const double k = 4e6, wn = std::sqrt(s.k_eff(k) / s.mass);
  for (double zeta : {0.01, 0.2, 0.6}) {
    SCOPED_TRACE(zeta);
    for (zd::Solver solver : {zd::Solver::Dense, zd::Solver::Arnoldi}) {
      const zd::ModeSet ms = zd::damped_modes(s.model(k, 2.0 * zeta * wn * s.mass, 0.0), 2, solver);
      ASSERT_FALSE(ms.modes.empty());
      const zd::Mode& m = ms.modes.front();
      EXPECT_NEAR(m.omega_d / (wn * std::sqrt(1.0 - zeta * zeta)), 1.0, 1e-7);
      EXPECT_NEAR(m.log_dec / (2.0 * kPi * zeta / std::sqrt(1.0 - zeta * zeta)), 1.0, 1e-7);
      EXPECT_NEAR(m.damping_ratio / zeta, 1.0, 1e-7);
    }
  }
}

// Supports of negative stiffness (a structure entered with the wrong sign):
// the disc's translation diverges, lambda = +sqrt(-k_eff / m), a real root
// that the solver's window finds and that counts as growing.
TEST(Eigensolvers, NegativeSupportStiffnessGivesAGrowingRealRoot) {
  const DiscOnSprings s;
  const double k = -2e6, grow = std::sqrt(-s.k_eff(k) / s.mass);
  for (zd::Solver solver : {zd::Solver::Dense, zd::Solver::Arnoldi}) {
    const zd::ModeSet ms = zd::damped_modes(s.model(k, 0.0, 3000.0), 4, solver);
    bool found = false;
    for (double r : ms.real_roots) {
      if (std::fabs(r / grow - 1.0) < 1e-7) found = true;
    }
    EXPECT_TRUE(found) << "no real root " << grow;
    EXPECT_TRUE(zd::diverges(grow, ms.window_rad_s));
    // A mere rounding of zero is no divergence.
    EXPECT_FALSE(zd::diverges(1e-12 * ms.window_rad_s, ms.window_rad_s));
  }
}

// A disc of 1e35 kg or a polar inertia of 1e308 kg m^2 (the reader refuses
// both; a library caller may still form them) puts the matrices out of the
// range of double precision: the block Arnoldi iteration ends with a reason
// instead of seeking fresh directions for ever, and the dense solver ends too.
TEST(Eigensolvers, ValuesOutOfRangeEndWithAReason) {
  zelbaros::ReadResult in = zelbaros::read_case(zelbaros::test_support::example_dir("demo_disc"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  const zelbaros::RunResult r = zelbaros::run(in.data);
  ASSERT_EQ(r.status, zelbaros::Status::Finished);
  for (const auto& [mass, Ip] : {std::pair{1e35, 16.85}, std::pair{203.87, 1e308}}) {
    SCOPED_TRACE(mass);
    zelbaros::CaseData c = in.data;
    c.discs.at(0).mass = mass;
    c.discs.at(0).Ip = Ip;
    const zd::RotorModel m = zd::form_rotor(c, r);
    EXPECT_THROW(zd::damped_modes(m, 6, zd::Solver::Arnoldi), std::runtime_error);
    try {
      (void)zd::damped_modes(m, 6, zd::Solver::Dense);
    } catch (const std::runtime_error&) {
    }
  }
}
