// The search for the threshold of instability between grid speeds, with
// made-up points, so that the decrement and the stops are known.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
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

// A real root that grows is an instability with no oscillation; a decrement
// within the solver's accuracy of zero is none.
TEST(DynamicsThreshold, RealRootsCountAndRoundOffDoesNot) {
  using Kind = zelbaros::study::Threshold::Kind;
  auto point = [](double speed, double real_root, double re_over_size) {
    zelbaros::study::DynamicsPoint p = made_up(speed, false);
    p.tracked[0].log_dec = 0.5;
    p.tracked[0].lambda = std::polar(1000.0, 0.0) * std::complex<double>(re_over_size, 1.0);
    p.modes = p.tracked;
    p.real_roots = {real_root};
    p.window_rad_s = 2000.0;
    return p;
  };
  struct Row {
    const char* what;
    double real_root, re_over_size;  // at every speed
    Kind kind;
  };
  const Row rows[] = {
      {"a growing real root", 5.0, -0.01, Kind::AtOrBelow},
      {"a real root zero within rounding", 1e-12, -0.01, Kind::Stable},
      {"a decrement zero within rounding", -5.0, 1e-9, Kind::Stable},
      {"a decrement below zero", -5.0, 1e-3, Kind::AtOrBelow},
  };
  for (const Row& r : rows) {
    std::vector<zelbaros::study::DynamicsPoint> grid{point(3000, r.real_root, r.re_over_size),
                                                     point(4000, r.real_root, r.re_over_size)};
    const std::vector<const zelbaros::study::DynamicsPoint*> ptrs{&grid[0], &grid[1]};
    std::vector<zelbaros::study::DynamicsPoint> solved;
    const zelbaros::study::Threshold t = zelbaros::study::locate_threshold(
        ptrs, [&](double s) { return point(s, r.real_root, r.re_over_size); }, 2, solved);
    EXPECT_EQ(t.kind, r.kind) << r.what;
    EXPECT_EQ(grid[0].unstable(), r.kind != Kind::Stable) << r.what;
    if (r.kind == Kind::AtOrBelow) {
      EXPECT_EQ(t.rpm, 3000.0) << r.what;  // unstable from the first speed
    }
  }
}

// A speed that ran out of memory makes the study exit 1 (never the
// outcome's own number); a stopped one 2.
TEST(DynamicsThreshold, ExitStatusOfAStudy) {
  zelbaros::study::DynamicsStudy st;
  st.points = {made_up(1000, false)};
  EXPECT_EQ(zelbaros::study::dynamics_exit_status(st), 0);
  st.points.push_back(made_up(2000, true));
  EXPECT_EQ(zelbaros::study::dynamics_exit_status(st), 2);
  st.points.push_back(made_up(3000, true));
  st.points.back().result.status = zelbaros::Status::OutOfMemory;
  EXPECT_EQ(zelbaros::study::dynamics_exit_status(st), 1);
}

}  // namespace
