// Dynamics over speed: the threshold's search between grid speeds (with
// made-up points, so that the decrement and the stops are known), and the
// command end to end on the demo with its disc: the same bytes on 1 and 8
// threads, the threshold between the grid speeds where the sign changes,
// stopped speeds recorded and never interpolated across, usage errors.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/study.hpp"
#include "tests/cli/command_line.hpp"
#include "tests/study/fixture.hpp"

namespace {

using namespace study_fixture;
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
  p.modes = {m};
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

// The demo with its disc: 203.87 kg at node 5, whose weight is the demo's load there.
fs::path demo_with_disc(const ScratchDir& d, const std::string& as) {
  return copy_example(d, "demo_disc", as);
}

TEST(DynamicsCommand, SameBytesOnOneAndEightThreadsAndTheThresholdBetweenItsSpeeds) {
  ScratchDir d;
  std::string bytes[2][4];
  const char* const kFiles[] = {".dynamics.csv", ".dynamics.json", ".dynamics.html", ".unbalance.csv"};
  for (int k = 0; k < 2; ++k) {
    const fs::path dir = demo_with_disc(d, k == 0 ? "one" : "eight");
    // 8500 and 9000 rev/min stop with the standard search (the demo's DEPS is too large there).
    const Ran o = command({"dynamics", "-C", dir.string(), "--speed", "5000:9000:500",
                                "--unbalance", "5:1e-4:90", "--jobs", k == 0 ? "1" : "8"});
    EXPECT_EQ(o.status, 2) << o.out << o.err;
    EXPECT_NE(o.out.find("threshold: 69"), std::string::npos) << o.out;
    for (int f = 0; f < 4; ++f) bytes[k][f] = slurp(dir / ("WYN/PRZYKLAD" + std::string(kFiles[f])));
  }
  for (int f = 0; f < 4; ++f) EXPECT_EQ(bytes[0][f], bytes[1][f]) << kFiles[f];

  const nlohmann::json j = nlohmann::json::parse(bytes[0][1]);
  const nlohmann::json& t = j["threshold"];
  ASSERT_EQ(t["status"], "found") << t.dump();
  const double rpm = j["threshold_rpm"];
  EXPECT_EQ(j["whirl"], "forward");
  EXPECT_NEAR(j["whirl_frequency_ratio"].get<double>(), 0.5, 0.05);
  // Between the grid speeds where the sign of the smallest decrement changes.
  double below = 0.0, above = 0.0;
  for (const auto& p : j["points"]) {
    if (p["outcome"]["status"] != "finished") {
      EXPECT_EQ(p["outcome"]["exit_status"], 2);
      EXPECT_NE(p["outcome"]["stop"]["message"].get<std::string>().find("PRZERWANO"), std::string::npos);
      EXPECT_TRUE(p["modes"].empty());
      EXPECT_TRUE(p["min_log_decrement"].is_null());
      continue;
    }
    const double s = p["speed_rpm"], dmin = p["min_log_decrement"];
    if (dmin >= 0.0 && s < rpm) below = std::max(below, s);
    if (dmin < 0.0 && (above == 0.0 || s < above)) above = s;
  }
  EXPECT_EQ(below, 6500.0);
  EXPECT_EQ(above, 7000.0);
  EXPECT_GT(rpm, below);
  EXPECT_LT(rpm, above);
  for (const auto& p : j["threshold_points"]) {
    EXPECT_GT(p["speed_rpm"].get<double>(), below);
    EXPECT_LT(p["speed_rpm"].get<double>(), above);
  }
  EXPECT_LE(t["first_unstable_rpm"].get<double>() - t["last_stable_rpm"].get<double>(), 0.5);
  // Stopped speeds: a row each, no modes, no critical speed or peak bracketed across them.
  const std::string csv = bytes[0][0];
  EXPECT_NE(csv.find("\n8500,stopped,,,,,,,,,\"OBLICZENIA PRZERWANO"), std::string::npos) << csv;
  for (const auto& c : j["critical_speeds"])
    EXPECT_LT(c["between_rpm"][1].get<double>(), 8500.0) << c.dump();
  for (const auto& n : j["response_peaks"])
    for (const auto& k : n["peaks"]) EXPECT_LT(k["speed_rpm"].get<double>(), 8500.0);
  // The mode shapes at the case's speed, all nodes.
  ASSERT_FALSE(j["at_case_speed"]["modes"].empty());
  EXPECT_EQ(j["at_case_speed"]["modes"][0]["shape"].size(), 13u);
}

// The tables and the page are replaced together: when one of them cannot be
// written, the reason is said, the exit status is 1 and none is replaced.
TEST(DynamicsCommand, TablesReplacedTogetherOrNotAtAll) {
  ScratchDir d;
  const fs::path dir = demo_with_disc(d, "case");
  ASSERT_EQ(command({"dynamics", "-C", dir.string(), "--speed", "3000"}).status, 0);
  const std::string csv = slurp(dir / "WYN/PRZYKLAD.dynamics.csv");
  const std::string json = slurp(dir / "WYN/PRZYKLAD.dynamics.json");
  fs::create_directory(dir / "WYN/PRZYKLAD.unbalance.csv");
  const Ran o = command({"dynamics", "-C", dir.string(), "--speed", "3000,4000", "--unbalance", "5:1e-4"});
  EXPECT_EQ(o.status, 1) << o.out << o.err;
  EXPECT_NE(o.err.find("zelbaros dynamics: cannot write " + (dir / "WYN/PRZYKLAD.unbalance.csv").string() +
                       ": a directory stands in its place"),
            std::string::npos) << o.err;
  EXPECT_EQ(slurp(dir / "WYN/PRZYKLAD.dynamics.csv"), csv);
  EXPECT_EQ(slurp(dir / "WYN/PRZYKLAD.dynamics.json"), json);
  for (const auto& e : fs::directory_iterator(dir / "WYN"))
    EXPECT_EQ(e.path().filename().string().find("zelbaros-tmp"), std::string::npos) << e.path();
}

TEST(DynamicsCommand, CommandLinesThatCannotBeUnderstoodExit64) {
  ScratchDir d;
  const fs::path dir = demo_with_disc(d, "case");
  const std::string c = dir.string();
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  const Row rows[] = {
      {{"-C", c}, "the speeds are missing (--speed)"},
      {{"-C", c, "--speed", "3000", "--modes", "0"}, "--modes '0' is not a number of modes"},
      {{"-C", c, "--speed", "3000", "--search", "fast"}, "unknown search 'fast'"},
      {{"-C", c, "--speed", "3000", "--unbalance", "5"}, "is not NODE:AMOUNT[:PHASE]"},
      {{"-C", c, "--speed", "3000", "--unbalance", "5:-1"}, "the amount is not a number of kg m"},
      {{"-C", c, "--speed", "3000", "--unbalance", "x:1"}, "the node is not a node number"},
      {{"-C", c, "--speed", "3000", "--unbalance", "5:1:north"}, "the phase is not a number"},
      {{"-C", c, "--speed", "3000", "--unbalance", "14:1e-4"}, "the shaft of 'PRZYKLAD' has nodes 1 to 13"},
  };
  for (const Row& r : rows) {
    std::vector<std::string> args = {"dynamics"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    const Ran o = command(args);
    EXPECT_EQ(o.status, 64) << r.message;
    EXPECT_NE(o.err.find(r.message), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir / "WYN/PRZYKLAD.dynamics.json")) << r.message;
  }
}

}  // namespace
