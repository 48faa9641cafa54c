// The search for the threshold of instability between grid speeds, with
// made-up points, so that the decrement and the stops are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "study/study.hpp"

namespace {

namespace dyn = zelbaros::dynamics;

// A point whose one mode has the decrement d(speed) = 1 - speed / 5000, or a
// stopped point when `stops` says so.
zelbaros::study::DynamicsPoint made_up(double speed, bool stops) {
  zelbaros::study::DynamicsPoint p;
  p.OBR = speed;
  if (stops) {
    p.result.status = zelbaros::Status::Stopped;
    return p;
  }
  dyn::Mode m;
  m.log_dec = 1.0 - speed / 5000.0;
  m.freq_hz = speed / 120.0;  // whirl ratio 0.5
  m.omega_d = 2.0 * 3.14159265358979323846 * m.freq_hz;
  m.lambda = {-m.log_dec * m.omega_d / (2.0 * 3.14159265358979323846), m.omega_d};
  p.modes = p.tracked = {m};
  p.analysed = true;
  return p;
}

TEST(DynamicsThreshold, NarrowedBetweenGridSpeedsAndNeverAcrossAStop) {
  struct Row {
    const char* what;
    std::vector<double> grid;
    std::vector<double> stopped;  // speeds whose solution stops (grid or between)
    zelbaros::study::Threshold::Kind kind;
    double rpm;
  };
  const Row rows[] = {
      {"stable throughout", {1000, 2000, 3000}, {}, zelbaros::study::Threshold::Kind::Stable, 0},
      {"found between 4000 and 6000", {2000, 4000, 6000, 8000}, {}, zelbaros::study::Threshold::Kind::Found, 5000},
      {"a stop between the grid speeds is passed over",
       {4000, 6000}, {4250}, zelbaros::study::Threshold::Kind::Found, 5000},
      {"a stop right below the first unstable grid speed",
       {4000, 4500, 6000}, {4500}, zelbaros::study::Threshold::Kind::AtOrBelow, 6000},
      {"unstable from the lowest speed", {5500, 6000}, {}, zelbaros::study::Threshold::Kind::AtOrBelow, 5500},
      {"a stop right below the first unstable speed between the grid speeds",
       {4000, 6000}, {5000}, zelbaros::study::Threshold::Kind::AtOrBelow, 5250},
  };
  for (const Row& r : rows) {
    std::vector<zelbaros::study::DynamicsPoint> grid;
    auto stops = [&](double s) {
      for (double x : r.stopped)
        if (std::fabs(x - s) < 1e-9) return true;
      return false;
    };
    for (double s : r.grid) grid.push_back(made_up(s, stops(s)));
    std::vector<const zelbaros::study::DynamicsPoint*> ptrs;
    for (const auto& p : grid) ptrs.push_back(&p);
    std::vector<zelbaros::study::DynamicsPoint> solved;
    const zelbaros::study::Threshold t = zelbaros::study::locate_threshold(
        ptrs, [&](double s) { return made_up(s, stops(s)); }, 3, solved);
    EXPECT_EQ(t.kind, r.kind) << r.what;
    if (r.kind == zelbaros::study::Threshold::Kind::Stable) continue;
    EXPECT_NEAR(t.rpm, r.rpm, 1e-6 * r.rpm) << r.what;
    EXPECT_NEAR(t.whirl_ratio, 0.5, 1e-9) << r.what;
    if (r.kind == zelbaros::study::Threshold::Kind::Found) {
      // The last bounds hold the threshold, are both solved and are close.
      EXPECT_LE(t.lo_rpm, t.rpm) << r.what;
      EXPECT_GE(t.hi_rpm, t.rpm) << r.what;
      EXPECT_LE(t.hi_rpm - t.lo_rpm, 0.5) << r.what;
      EXPECT_FALSE(stops(t.lo_rpm) || stops(t.hi_rpm)) << r.what;
    } else {
      EXPECT_TRUE(std::isnan(t.lo_rpm)) << r.what;
      EXPECT_EQ(t.hi_rpm, r.rpm) << r.what;
    }
  }
}

}  // namespace
