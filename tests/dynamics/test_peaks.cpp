// Half-power analysis of a resonance peak against the closed form of a
// damped Jeffcott rotor's unbalance response, r^2 / sqrt((1 - r^2)^2 + (2 z r)^2).
#include <gtest/gtest.h>

#include <cmath>

#include "dynamics/dynamics.hpp"

namespace zd = zelbaros::dynamics;

namespace {

struct Curve {
  std::vector<double> rpm, amp;
};

double jeffcott_at(double zeta, double r) {
  return r * r / std::sqrt((1 - r * r) * (1 - r * r) + 4 * zeta * zeta * r * r);
}

Curve jeffcott(double zeta, double n_rpm, double from, double to, double step) {
  Curve c;
  for (double r = from; r <= to + 1e-12; r += step) {
    c.rpm.push_back(r * n_rpm);
    c.amp.push_back(jeffcott_at(zeta, r));
  }
  return c;
}

// The exact amplification factor of a Jeffcott curve: the peak at
// r^2 = 1 / (1 - 2 z^2), height 1 / (2 z sqrt(1 - z^2)); the half-power points
// solve (A^2 - 2) u^2 + A^2 (4 z^2 - 2) u + A^2 = 0, u = r^2.
double exact_af(double zeta) {
  const double rp = 1.0 / std::sqrt(1.0 - 2.0 * zeta * zeta);
  const double A2 = 1.0 / (4.0 * zeta * zeta * (1.0 - zeta * zeta));
  const double a = A2 - 2.0, b = A2 * (4.0 * zeta * zeta - 2.0), c = A2;
  const double u1 = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a), u2 = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return rp / (std::sqrt(u2) - std::sqrt(u1));
}

}  // namespace

TEST(PeakAnalysis, HalfPowerOfJeffcottCurve) {
  const double zeta = 0.05, n = 3000.0;
  const double rp = 1.0 / std::sqrt(1.0 - 2.0 * zeta * zeta);
  const double A2 = 1.0 / (4.0 * zeta * zeta * (1.0 - zeta * zeta));
  const double af = exact_af(zeta);

  const Curve k = jeffcott(zeta, n, 0.5, 1.6, 0.004);
  const double operating = 4000.0;
  const std::vector<zd::Peak> peaks = zd::peak_analysis(k.rpm, k.amp, operating);
  ASSERT_EQ(peaks.size(), 1u);
  const zd::Peak& p = peaks[0];
  EXPECT_NEAR(p.speed_rpm / (rp * n), 1.0, 2e-4);
  EXPECT_NEAR(p.amplitude / std::sqrt(A2), 1.0, 2e-3);
  EXPECT_NEAR(p.amplification / af, 1.0, 0.01);
  EXPECT_NEAR(p.separation_margin, 100.0 * (operating - p.speed_rpm) / operating, 1e-9);
  EXPECT_NEAR(p.required_separation_margin, std::min(16.0, 17.0 * (1.0 - 1.0 / (p.amplification - 1.5))), 1e-9);

  // Above the operating speed the other margin applies; a heavily damped peak needs none.
  EXPECT_NEAR(zd::peak_analysis(k.rpm, k.amp, 2000.0)[0].required_separation_margin,
              std::min(26.0, 10.0 + 17.0 * (1.0 - 1.0 / (p.amplification - 1.5))), 1e-9);
  const Curve heavy = jeffcott(0.3, n, 0.2, 4.0, 0.01);
  const std::vector<zd::Peak> hp = zd::peak_analysis(heavy.rpm, heavy.amp, operating);
  ASSERT_EQ(hp.size(), 1u);
  if (!std::isnan(hp[0].amplification)) {
    EXPECT_LT(hp[0].amplification, 2.5);
    EXPECT_EQ(hp[0].required_separation_margin, 0.0);
  }
}

TEST(PeakAnalysis, StoppedPointsAndCurveEnds) {
  Curve k = jeffcott(0.05, 3000.0, 0.5, 1.6, 0.004);
  // A stopped point inside the half-power band leaves that side open.
  Curve gap = k;
  const std::size_t peak = static_cast<std::size_t>((1.0 - 0.5) / 0.004);
  gap.amp[peak + 8] = std::nan("");
  std::vector<zd::Peak> p = zd::peak_analysis(gap.rpm, gap.amp, 4000.0);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_FALSE(std::isnan(p[0].n1_rpm));
  EXPECT_TRUE(std::isnan(p[0].n2_rpm));
  EXPECT_TRUE(std::isnan(p[0].amplification));
  EXPECT_TRUE(std::isnan(p[0].required_separation_margin));
  // A curve cut on its rise has no peak; a small ripple is none either.
  Curve rise = jeffcott(0.05, 3000.0, 0.5, 0.95, 0.01);
  EXPECT_TRUE(zd::peak_analysis(rise.rpm, rise.amp, 4000.0).empty());
  rise.amp[20] = 1.02 * rise.amp[21];  // a local maximum 2 % above its right neighbour
  EXPECT_TRUE(zd::peak_analysis(rise.rpm, rise.amp, 4000.0).empty());
}

// Lightly damped rotors (AF 50 and 100) on a 100 rev/min grid, whose whole
// half-power band is narrower than a grid step: refined by solutions between
// the grid speeds, AF is that of the exact half-power points to 1 %. Should a
// solution there fail, the grid's own values stand.
TEST(PeakAnalysis, RefinedBetweenGridSpeeds) {
  const double n = 3000.0;
  for (const double af : {50.0, 100.0}) {
    SCOPED_TRACE(af);
    const double zeta = 0.5 / af;
    const Curve k = jeffcott(zeta, n, 1000.0 / n, 5000.0 / n, 100.0 / n);
    const zd::AmplitudeAt at = [&](double rpm) { return jeffcott_at(zeta, rpm / n); };
    const std::vector<zd::Peak> p = zd::peak_analysis(k.rpm, k.amp, 4000.0, at);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].refined);
    EXPECT_EQ(p[0].reason, "");
    EXPECT_NEAR(p[0].amplification / exact_af(zeta), 1.0, 0.01);
    EXPECT_NEAR(p[0].speed_rpm / (n / std::sqrt(1.0 - 2.0 * zeta * zeta)), 1.0, 1e-6);
    EXPECT_NEAR(p[0].amplitude * 2.0 * zeta * std::sqrt(1.0 - zeta * zeta), 1.0, 1e-6);

    const std::vector<zd::Peak> failed =
        zd::peak_analysis(k.rpm, k.amp, 4000.0, [](double) { return std::nan(""); });
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(failed[0].refined);
    EXPECT_EQ(failed[0].amplitude, zd::peak_analysis(k.rpm, k.amp, 4000.0)[0].amplitude);
  }
}

// Two peaks whose curves overlap: the valley between them stays above half
// power of either, so neither has a half-power point on that side and its AF
// is undefined, with the reason. A ripple of 0.0004 um on a curve of tens of
// um is no peak, however steep it is against its own small height.
TEST(PeakAnalysis, OverlappingPeaksAndRipples) {
  Curve k;
  for (double rpm = 2000.0; rpm <= 4000.0; rpm += 20.0) {
    k.rpm.push_back(rpm);
    k.amp.push_back(30e-6 * jeffcott_at(0.03, rpm / 2800.0) + 40e-6 * jeffcott_at(0.03, rpm / 3100.0));
  }
  const std::vector<zd::Peak> p = zd::peak_analysis(k.rpm, k.amp, 5000.0);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(std::isnan(p[0].n2_rpm));
  EXPECT_FALSE(std::isnan(p[0].n1_rpm));
  EXPECT_TRUE(std::isnan(p[1].n1_rpm));
  for (const zd::Peak& q : p) {
    EXPECT_TRUE(std::isnan(q.amplification));
    EXPECT_TRUE(std::isnan(q.required_separation_margin));
    EXPECT_NE(q.reason.find("the curve rises into another peak before the curve falls to half power"),
              std::string::npos) << q.reason;
  }

  Curve r = jeffcott(0.05, 3000.0, 0.005, 2.0, 0.005);
  for (double& v : r.amp) v *= 20e-6;  // a peak of 200 um, 0.002 um at 30 rev/min
  r.amp[2] = r.amp[1] + 0.0004e-6;     // a ripple of a fifth of its height, low on the rise
  r.amp[3] = r.amp[1];
  const std::vector<zd::Peak> one = zd::peak_analysis(r.rpm, r.amp, 5000.0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR(one[0].speed_rpm, 3000.0, 30.0);
}
