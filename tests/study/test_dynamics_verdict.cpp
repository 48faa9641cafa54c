// The verdict of a dynamics study judged from made-up points and peaks, so
// that every decrement, peak and response is known: each item's limits, what
// leaves an item not assessed, and that only three passes make a pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "study/study.hpp"

namespace {

namespace dyn = zelbaros::dynamics;
namespace zs = zelbaros::study;
using zs::Check;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A forward mode at 100 rad/s with the decrement `dec`.
dyn::Mode mode(double dec) {
  dyn::Mode m;
  m.omega_d = 100.0;
  m.freq_hz = 100.0 / (2.0 * 3.14159265358979323846);
  m.log_dec = dec;
  m.lambda = {-dec * m.omega_d / (2.0 * 3.14159265358979323846), m.omega_d};
  return m;
}

// A grid from 1000 to 6000 rev/min by 250; every point's one mode has the
// decrement `dec`, and node 3's orbit a major semi-axis of `major_m`.
struct Made {
  zelbaros::CaseData data;
  zs::DynamicsOptions options;
  zs::DynamicsStudy study;
  Made(double dec, double major_m) {
    data.OBR = 3000.0;
    options.unbalances = {{3, 1e-4, 0.0}};
    study.response_nodes = {3};
    for (double s = 1000.0; s <= 6000.0; s += 250.0) {
      zs::DynamicsPoint p;
      p.OBR = s;
      p.analysed = true;
      p.modes = {mode(dec)};
      p.tracked = p.modes;
      // Every node in node order, node 3 the one with the clearance.
      p.response.assign(4, dyn::NodeResponse{});
      for (int n = 0; n < 4; ++n) p.response[static_cast<std::size_t>(n)].node = n + 1;
      p.response[0].major = 1.0;  // a large orbit elsewhere is not node 3's
      p.response[2].major = major_m;
      study.points.push_back(p);
    }
    study.peaks = {{3, {}}};
    options.verdict.clearances = {{3, 100.0}};
  }
  void peak(double rpm, double af) {
    dyn::Peak k;
    k.speed_rpm = rpm;
    k.amplification = af;
    study.peaks[0].peaks.push_back(k);
  }
  zs::DynamicsPoint& at(double rpm) {
    for (zs::DynamicsPoint& p : study.points)
      if (p.OBR == rpm) return p;
    throw std::logic_error("no such point");
  }
  zs::Verdict verdict() const { return zs::assess(data, options, study); }
};

TEST(DynamicsVerdict, PassesOnlyWhenEveryItemPasses) {
  Made m(0.5, 10e-6);  // 20 um peak to peak against 75 um
  m.peak(2000.0, 4.0);  // 33 % below 3000: 10.2 % required
  const zs::Verdict v = m.verdict();
  EXPECT_EQ(v.status, Check::Pass) << v.summary;
  EXPECT_TRUE(v.pass());
  EXPECT_EQ(v.stability.min_log_dec, 0.5);
  EXPECT_EQ(v.amplitude.rows.at(0).peak_to_peak_um, 20.0);
  EXPECT_EQ(v.amplitude.rows.at(0).limit_um, 75.0);
  EXPECT_EQ(v.summary.rfind("verdict: PASS at 3000 rev/min", 0), 0u) << v.summary;

  // Each item failing on its own fails the whole, and the summary says so.
  Made low_decrement(0.05, 10e-6);
  EXPECT_EQ(low_decrement.verdict().stability.status, Check::Fail);
  EXPECT_EQ(low_decrement.verdict().status, Check::Fail);
  Made too_large(0.5, 40e-6);  // 80 um against 75 um
  EXPECT_EQ(too_large.verdict().amplitude.status, Check::Fail);
  EXPECT_EQ(too_large.verdict().summary.rfind("verdict: FAIL", 0), 0u);

  // Without running clearances the amplitude is not assessed: nothing passes.
  Made no_clearance(0.5, 10e-6);
  no_clearance.options.verdict.clearances.clear();
  const zs::Verdict n = no_clearance.verdict();
  EXPECT_EQ(n.stability.status, Check::Pass);
  EXPECT_EQ(n.resonances.status, Check::Pass);
  EXPECT_EQ(n.amplitude.status, Check::NotAssessed);
  EXPECT_EQ(n.status, Check::NotAssessed);
  EXPECT_FALSE(n.pass());
  EXPECT_EQ(n.summary.rfind("verdict: NOT ASSESSED", 0), 0u) << n.summary;
}

TEST(DynamicsVerdict, EachResonanceAgainstTheMarginItsAmplificationFactorRequires) {
  struct Row {
    const char* what;
    double lo, hi;  // the range (the operating speed is its middle)
    double rpm, af;
    zs::Side side;
    double margin, required;
    Check status;
  };
  const double r4 = 17.0 * (1.0 - 1.0 / 2.5);  // the formula's term at AF 4
  const Row rows[] = {
      {"at the running speed", 3000, 3000, 2998, 5.3, zs::Side::Below, 100.0 * 2 / 3000,
       std::min(16.0, 17.0 * (1.0 - 1.0 / 3.8)), Check::Fail},
      {"below, far enough", 3000, 3000, 2000, 4.0, zs::Side::Below, 100.0 / 3, r4, Check::Pass},
      {"above, too close", 3000, 3000, 3500, 4.0, zs::Side::Above, 100.0 / 6, 10.0 + r4, Check::Fail},
      {"above the top of a range", 2800, 3200, 4200, 4.0, zs::Side::Above, 31.25, 10.0 + r4, Check::Pass},
      {"below the bottom of a range", 2800, 3200, 2700, 4.0, zs::Side::Below, 100.0 / 28, r4, Check::Fail},
      {"within the range", 2800, 3200, 3100, 4.0, zs::Side::Within, 0.0, 10.0 + r4, Check::Fail},
      {"critically damped within the range", 2800, 3200, 3100, 2.0, zs::Side::Within, 0.0, 0.0,
       Check::Pass},
      {"AF undefined, beyond every AF's margin", 3000, 3000, 5000, kNaN, zs::Side::Above,
       100.0 * 2 / 3, 26.0, Check::Pass},
      {"AF undefined, close", 3000, 3000, 3300, kNaN, zs::Side::Above, 10.0, 26.0,
       Check::NotAssessed},
  };
  for (const Row& r : rows) {
    Made m(0.5, 10e-6);
    m.options.verdict.operating_rpm = 0.5 * (r.lo + r.hi);
    m.options.verdict.range_lo_rpm = r.lo;
    m.options.verdict.range_hi_rpm = r.hi;
    m.peak(r.rpm, r.af);
    const zs::Verdict v = m.verdict();
    ASSERT_EQ(v.resonances.rows.size(), 1u) << r.what;
    const zs::ResonanceRow& k = v.resonances.rows[0];
    EXPECT_EQ(k.node, 3) << r.what;
    EXPECT_EQ(k.side, r.side) << r.what;
    EXPECT_NEAR(k.margin_pct, r.margin, 1e-9) << r.what;
    EXPECT_NEAR(k.required_pct, r.required, 1e-9) << r.what;
    EXPECT_EQ(k.status, r.status) << r.what;
    EXPECT_EQ(v.resonances.status, r.status) << r.what;
    EXPECT_EQ(v.pass(), r.status == Check::Pass) << r.what;
  }
}

TEST(DynamicsVerdict, MissingNumbersAreNeverAPass) {
  // A stop within the range: the decrement there is unknown.
  Made stop(0.5, 10e-6);
  stop.at(3000.0).analysed = false;
  stop.at(3000.0).modes.clear();
  stop.at(3000.0).tracked.clear();
  stop.at(3000.0).response.clear();
  const zs::Verdict a = stop.verdict();
  EXPECT_EQ(a.stability.status, Check::NotAssessed);
  EXPECT_NE(a.stability.reason.find("no modes at 3000 rev/min"), std::string::npos);
  EXPECT_EQ(a.amplitude.status, Check::NotAssessed);
  EXPECT_EQ(a.resonances.status, Check::NotAssessed);  // a peak could hide at the stop
  EXPECT_FALSE(a.pass());
  // ... but a decrement below the limit elsewhere in the range still fails.
  stop.options.verdict.range_lo_rpm = 2750.0;
  stop.options.verdict.range_hi_rpm = 3250.0;
  stop.at(3250.0).tracked[0] = mode(-0.02);
  EXPECT_EQ(stop.verdict().stability.status, Check::Fail);

  // A grid that stops short of the range's largest margins (26 % above).
  Made short_grid(0.5, 10e-6);
  short_grid.options.verdict.operating_rpm = 5000.0;
  const zs::Verdict b = short_grid.verdict();
  EXPECT_EQ(b.resonances.status, Check::NotAssessed);
  EXPECT_NE(b.resonances.reason.find("6300"), std::string::npos) << b.resonances.reason;
  EXPECT_EQ(b.stability.status, Check::Pass);

  // No unbalance: no response to hold against the clearances; the
  // resonances are then the critical speeds, whose AF is undefined.
  Made no_unbalance(0.5, 10e-6);
  no_unbalance.options.unbalances.clear();
  zs::CriticalSpeed c;
  c.rpm = 3300.0;
  no_unbalance.study.critical_speeds = {c};
  const zs::Verdict d = no_unbalance.verdict();
  EXPECT_EQ(d.amplitude.status, Check::NotAssessed);
  EXPECT_FALSE(d.resonances.from_peaks);
  ASSERT_EQ(d.resonances.rows.size(), 1u);
  EXPECT_EQ(d.resonances.rows[0].node, 0);
  EXPECT_TRUE(std::isnan(d.resonances.rows[0].amplification));
  EXPECT_EQ(d.resonances.status, Check::NotAssessed);

  // A mode without a decrement (NaN) is no evidence of stability.
  Made nan_decrement(kNaN, 10e-6);
  EXPECT_EQ(nan_decrement.verdict().stability.status, Check::NotAssessed);
}

TEST(DynamicsVerdict, TheOperatingSpeedAndTheRangeEndsJoinTheGrid) {
  zelbaros::CaseData data;
  data.OBR = 3000.0;
  zs::VerdictOptions v;
  EXPECT_EQ(zs::dynamics_grid(data, {1000, 2000, 4000}, v), (std::vector<double>{1000, 2000, 3000, 4000}));
  EXPECT_EQ(zs::dynamics_grid(data, {1000, 3000, 4000}, v), (std::vector<double>{1000, 3000, 4000}));
  v.range_lo_rpm = 2900.0;
  v.range_hi_rpm = 3100.0;
  EXPECT_EQ(zs::dynamics_grid(data, {1000, 5000}, v),
            (std::vector<double>{1000, 2900, 3000, 3100, 5000}));
  // A list in no order keeps its order; the missing speeds follow it.
  EXPECT_EQ(zs::dynamics_grid(data, {5000, 1000}, v),
            (std::vector<double>{5000, 1000, 2900, 3000, 3100}));
}

}  // namespace
