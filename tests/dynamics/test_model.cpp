// The rotor model and its modes against closed forms: uniform shafts
// (Bernoulli and the thick Timoshenko shaft, solid and hollow),
// a disc on springs, springs and dampers in series, the gyroscopic split of
// an overhung disc, and the unbalance response of a damped Jeffcott rotor.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

#include "dynamics/dynamics.hpp"

namespace zd = zelbaros::dynamics;
using cd = std::complex<double>;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kE = 2.1e11, kRO = 7850.0, kNU = 0.3;

// A uniform solid shaft of length L and diameter D in n equal elements.
zd::RotorModel uniform(double L, double D, int n, bool timoshenko, double RO = kRO) {
  std::vector<zd::BeamSection> el(static_cast<std::size_t>(n), {L / n, D, 0.0, D, 0.0});
  return zd::form_shaft(el, kE, RO, kNU, timoshenko);
}

// Damped natural frequencies [rad/s] above 1 rad/s (rigid-body modes out), each
// plane's twin kept.
std::vector<double> frequencies(zd::RotorModel m, double rpm, int count) {
  std::vector<double> w;
  m.speed_rpm = rpm;
  for (const zd::Mode& md : zd::damped_modes(m, count).modes)
    if (md.omega_d > 1.0) w.push_back(md.omega_d);
  return w;
}

// Roots of f in (lo, hi), found by scanning n steps and bisecting.
std::vector<double> roots(const std::function<double(double)>& f, double lo, double hi, int n) {
  std::vector<double> r;
  double a = lo, fa = f(a);
  for (int i = 1; i <= n; ++i) {
    double b = lo + (hi - lo) * i / n, fb = f(b);
    if ((fa < 0.0) != (fb < 0.0)) {
      double x0 = a, x1 = b, f0 = fa;
      for (int k = 0; k < 200; ++k) {
        const double xm = 0.5 * (x0 + x1), fm = f(xm);
        if ((fm < 0.0) == (f0 < 0.0)) x0 = xm, f0 = fm; else x1 = xm;
      }
      r.push_back(0.5 * (x0 + x1));
    }
    a = b;
    fa = fb;
  }
  return r;
}

}  // namespace

// Pinned-pinned (stiff springs at the ends) and free-free, Bernoulli closed
// forms (beta L)^2 sqrt(EI / (rho A L^4)); every frequency twice, one per plane.
TEST(ShaftModes, UniformShaftMatchesBernoulliClosedForms) {
  const double L = 2.0, D = 0.02;  // slender: rotary inertia below 0.05 %
  const double I = kPi * std::pow(D, 4) / 64.0, A = kPi * D * D / 4.0;
  const double unit = std::sqrt(kE * I / (kRO * A * std::pow(L, 4)));
  struct Case {
    const char* name;
    bool pinned;
    std::array<double, 3> betaL;
  };
  for (const Case& c : {Case{"pinned-pinned", true, {kPi, 2 * kPi, 3 * kPi}},
                        Case{"free-free", false, {4.730040745, 7.853204624, 10.99560784}}}) {
    SCOPED_TRACE(c.name);
    zd::RotorModel m = uniform(L, D, 40, false);
    if (c.pinned) {
      zd::add_spring(m, 1, 1e14);
      zd::add_spring(m, m.nodes, 1e14);
    }
    const std::vector<double> w = frequencies(m, 0.0, 14);
    ASSERT_GE(w.size(), 6u);
    for (int k = 0; k < 3; ++k) {
      const double exact = c.betaL[static_cast<std::size_t>(k)] * c.betaL[static_cast<std::size_t>(k)] * unit;
      for (int plane = 0; plane < 2; ++plane)
        EXPECT_NEAR(w[static_cast<std::size_t>(2 * k + plane)] / exact, 1.0, 0.005) << "mode " << k + 1;
    }
  }
}

// Thick pinned-pinned shafts (L/D = 4, solid and hollow): shear and rotary
// inertia lower the frequencies by several per cent. The closed form of a
// simply supported Timoshenko beam, k = n pi / L:
//   (rho^2 I / kG) w^4 - (rho A + rho I k^2 (1 + E / kG)) w^2 + E I k^4 = 0,
// with G = E / (2 (1 + nu)) and Cowper's coefficient of a hollow circle,
//   kappa = 6 (1 + nu)(1 + m^2)^2 / ((7 + 6 nu)(1 + m^2)^2 + (20 + 12 nu) m^2).
TEST(ShaftModes, ThickShaftMatchesTheTimoshenkoClosedForm) {
  const double L = 0.8, D = 0.2;
  for (const double m : {0.0, 0.6}) {
    SCOPED_TRACE(m);
    const double DW = m * D;
    const double I = kPi * (std::pow(D, 4) - std::pow(DW, 4)) / 64.0, A = kPi * (D * D - DW * DW) / 4.0;
    const double q = (1 + m * m) * (1 + m * m);
    const double kappa = 6 * (1 + kNU) * q / ((7 + 6 * kNU) * q + (20 + 12 * kNU) * m * m);
    const double E_kG = 2.0 * (1.0 + kNU) / kappa;
    std::vector<zd::BeamSection> el(60, {L / 60, D, DW, D, DW});
    zd::RotorModel s = zd::form_shaft(el, kE, kRO, kNU, true);
    zd::add_spring(s, 1, 1e16);
    zd::add_spring(s, s.nodes, 1e16);
    const std::vector<double> w = frequencies(s, 0.0, 8);
    ASSERT_GE(w.size(), 6u);
    for (int n = 1; n <= 3; ++n) {
      const double k = n * kPi / L;
      const double a = kRO * kRO * I * E_kG / kE;
      const double b = kRO * A + kRO * I * k * k * (1.0 + E_kG);
      const double c = kE * I * k * k * k * k;
      const double w2 = (b - std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
      const double bernoulli = std::sqrt(c / (kRO * A));
      for (int plane = 0; plane < 2; ++plane) {
        const double got = w[static_cast<std::size_t>(2 * n - 2 + plane)];
        EXPECT_NEAR(got / std::sqrt(w2), 1.0, 0.005) << "mode " << n;
        EXPECT_LT(got / bernoulli, 0.97) << "mode " << n << ": the correction must show";
      }
    }
  }
}

// A spinning pinned-pinned shaft with rotary inertia (Bernoulli elements): a
// circular whirl w of mode n, k = n pi / L, satisfies
//   (rho A + rho I k^2) w^2 -+ 2 rho I k^2 W w - E I k^4 = 0   (- forward, + backward),
// the polar inertia 2 rho I of the section stiffening forward whirl.
TEST(ShaftModes, SpinningShaftGyroscopicSplit) {
  const double L = 1.0, D = 0.2, rpm = 30000.0, W = rpm * kPi / 30.0;
  const double I = kPi * std::pow(D, 4) / 64.0, A = kPi * D * D / 4.0, k = kPi / L;
  zd::RotorModel m = uniform(L, D, 40, false);
  zd::add_spring(m, 1, 1e15);
  zd::add_spring(m, m.nodes, 1e15);
  m.speed_rpm = rpm;
  const zd::ModeSet ms = zd::damped_modes(m, 4);
  ASSERT_GE(ms.modes.size(), 2u);
  const double a = kRO * A + kRO * I * k * k, g = 2.0 * kRO * I * k * k * W, c = kE * I * std::pow(k, 4);
  const double forward = (g + std::sqrt(g * g + 4 * a * c)) / (2 * a);
  const double backward = (-g + std::sqrt(g * g + 4 * a * c)) / (2 * a);
  EXPECT_EQ(ms.modes[0].whirl, zd::Whirl::Backward);
  EXPECT_EQ(ms.modes[1].whirl, zd::Whirl::Forward);
  EXPECT_NEAR(ms.modes[0].omega_d / backward, 1.0, 5e-4);
  EXPECT_NEAR(ms.modes[1].omega_d / forward, 1.0, 5e-4);
  EXPECT_GT(forward / backward, 1.05);  // the split is far above the tolerance
}

// A disc at the middle of a massless shaft (midspan stiffness 48 EI / l^3) on
// two supports: plain springs k, or springs kf and ks in series; and with
// dampers in series the eigenvalue solves
//   m s^2 + 1 / (1 / ks_shaft + 1 / (2 Z(s))) = 0,  Z = Zf Zs / (Zf + Zs),  Z. = k. + c. s.
TEST(DiscModes, DiscOnSpringsAndSpringsInSeries) {
  const double l = 0.6, D = 0.04, mass = 25.0;
  const double ks = 48.0 * kE * (kPi * std::pow(D, 4) / 64.0) / std::pow(l, 3);
  struct Case {
    const char* name;
    double kf, cf, kst, cst;  // kst = 0: film straight to the ground
  };
  for (const Case& c : {Case{"spring", 3e6, 0, 0, 0}, Case{"springs in series", 8e6, 0, 5e6, 0},
                        Case{"spring-dampers in series", 8e6, 4e3, 5e6, 1.5e3}}) {
    SCOPED_TRACE(c.name);
    zd::RotorModel m = uniform(l, D, 2, false, 0.0);
    zd::add_disc(m, {2, mass, 0.1, 0.2});
    for (int node : {1, 3}) {
      zd::BearingCoefficients f{node, c.kf, 0, 0, c.kf, c.cf, 0, 0, c.cf};
      if (c.kst == 0.0)
        zd::add_support(m, f);
      else
        zd::add_support_in_series(m, f, {node, c.kst, 0, 0, c.kst, c.cst, 0, 0, c.cst});
    }
    // The dampers in series add strongly damped modes of the housings: the
    // disc's mode is the first lightly damped one.
    m.speed_rpm = 3000.0;
    const zd::ModeSet ms = zd::damped_modes(m, 6);
    const zd::Mode* disc = nullptr;
    for (const zd::Mode& md : ms.modes)
      if (md.damping_ratio < 0.5 && disc == nullptr) disc = &md;
    ASSERT_NE(disc, nullptr);
    const cd s = disc->lambda;
    auto Z = [&](cd v) {
      const cd zf = c.kf + c.cf * v;
      if (c.kst == 0.0) return zf;
      const cd zs = c.kst + c.cst * v;
      return zf * zs / (zf + zs);
    };
    const cd residual = mass * s * s + 1.0 / (1.0 / ks + 1.0 / (2.0 * Z(s)));
    // (ks to 1e-7: the element's own value of pi in I.)
    EXPECT_LT(std::abs(residual), 1e-7 * std::abs(mass * s * s));
    if (c.cf == 0.0) {
      const double k2 = c.kst == 0.0 ? c.kf : c.kf * c.kst / (c.kf + c.kst);
      EXPECT_NEAR(disc->omega_d / std::sqrt(1.0 / (mass * (1.0 / ks + 1.0 / (2.0 * k2)))), 1.0, 1e-7);
      EXPECT_NEAR(disc->log_dec, 0.0, 1e-9);
      // The supports' nodes, without mass, move with the disc in the ratio of
      // their flexibility to the whole: 1 / 2k over 1 / ks + 1 / 2k.
      auto size = [](const zd::NodeShape& n) { return std::sqrt(std::norm(n.x) + std::norm(n.y)); };
      const double ratio = (0.5 / k2) / (1.0 / ks + 0.5 / k2);
      EXPECT_NEAR(size(disc->shape[0]) / size(disc->shape[1]), ratio, 1e-6);
      EXPECT_NEAR(size(disc->shape[2]) / size(disc->shape[1]), ratio, 1e-6);
    } else {
      EXPECT_GT(disc->log_dec, 0.01);
    }
  }
}

// An overhung disc (massless shaft, pinned at nodes 1 and 2, overhang to the
// disc at node 3): circular whirl at w with spin W satisfies
//   (k11 - m w^2)(k22 - Id w^2 +- Ip W w) - k12^2 = 0,
// + forward, - backward, K = [k11 k12; k12 k22] the tip stiffness of the overhang.
TEST(DiscModes, OverhungDiscGyroscopicSplit) {
  const double a = 0.5, b = 0.2, D = 0.05, m = 30.0, Id = 0.4, Ip = 0.7, rpm = 12000.0;
  const double EI = kE * kPi * std::pow(D, 4) / 64.0, W = rpm * kPi / 30.0;
  // Flexibility of the tip of the overhang: force and moment.
  const double f11 = b * b * (a + b) / (3 * EI), f12 = b * (2 * a + 3 * b) / (6 * EI),
               f22 = (a + 3 * b) / (3 * EI);
  const double det = f11 * f22 - f12 * f12;
  const double k11 = f22 / det, k12 = -f12 / det, k22 = f11 / det;
  zd::RotorModel model = zd::form_shaft({{a, D, 0, D, 0}, {b, D, 0, D, 0}}, kE, 0.0, kNU, false);
  zd::add_disc(model, {3, m, Id, Ip});
  zd::add_spring(model, 1, 1e16);
  zd::add_spring(model, 2, 1e16);
  model.speed_rpm = rpm;
  const zd::ModeSet ms = zd::damped_modes(model, 4);
  ASSERT_GE(ms.modes.size(), 2u);
  for (int dir : {+1, -1}) {
    auto f = [&](double w) { return (k11 - m * w * w) * (k22 - Id * w * w + dir * Ip * W * w) - k12 * k12; };
    const std::vector<double> r = roots(f, 1.0, 5000.0, 20000);
    ASSERT_FALSE(r.empty());
    const zd::Whirl whirl = dir > 0 ? zd::Whirl::Forward : zd::Whirl::Backward;
    const zd::Mode* first = nullptr;
    for (const zd::Mode& md : ms.modes)
      if (md.whirl == whirl && first == nullptr) first = &md;
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->omega_d / r[0], 1.0, 1e-6) << (dir > 0 ? "forward" : "backward");
  }
  EXPECT_EQ(ms.modes[0].whirl, zd::Whirl::Backward);  // the gyroscopic moment stiffens forward whirl
}

// A damped Jeffcott rotor: a disc at the middle of a massless shaft of
// stiffness k, damper c at the disc; X = u W^2 e^{ip} / (k - m W^2 + i c W), a
// forward circle.
TEST(UnbalanceResponse, JeffcottRotorMatchesClosedForm) {
  const double l = 0.8, D = 0.05, mass = 40.0, c = 900.0, u = 2e-4, phase = 30.0;
  const double k = 1.0 / (std::pow(l, 3) / (48.0 * kE * kPi * std::pow(D, 4) / 64.0) + 1.0 / (2.0 * 1e16));
  zd::RotorModel m = uniform(l, D, 2, false, 0.0);
  zd::add_disc(m, {2, mass, 0.3, 0.5});
  zd::add_spring(m, 1, 1e16);
  zd::add_spring(m, 3, 1e16);
  zd::add_spring(m, 2, 0.0, c);
  const double wn = std::sqrt(k / mass);
  for (double r : {0.3, 0.95, 1.0, 1.05, 3.0}) {
    SCOPED_TRACE(r);
    const double W = r * wn, rpm = W * 30.0 / kPi;
    const cd X = u * W * W * std::polar(1.0, phase * kPi / 180.0) / cd(k - mass * W * W, c * W);
    m.speed_rpm = rpm;
    const std::vector<zd::NodeResponse> resp = zd::unbalance_response(m, {{2, u, phase}});
    const zd::NodeResponse& d = resp[1];
    EXPECT_NEAR(d.x_amp / std::abs(X), 1.0, 1e-6);
    EXPECT_NEAR(d.x_phase_deg, std::arg(X) * 180.0 / kPi, 1e-4);
    EXPECT_NEAR(d.y_phase_deg, std::arg(X * cd(0, -1)) * 180.0 / kPi, 1e-4);
    EXPECT_NEAR(d.major / std::abs(X), 1.0, 1e-6);
    EXPECT_NEAR(d.minor / std::abs(X), 1.0, 1e-6);
    EXPECT_NEAR(d.phase_deg, std::arg(X) * 180.0 / kPi, 1e-4);
    EXPECT_TRUE(d.forward);
  }
}
