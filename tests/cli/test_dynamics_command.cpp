// The dynamics command end to end on the demo with its disc: the same bytes
// on 1 and 8 threads, the threshold between the grid speeds where the sign
// changes, stopped speeds recorded and never interpolated across, tables
// replaced together (its usage errors are in test_cli.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/command_line.hpp"
#include "tests/support/examples.hpp"
#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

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

// A tag gives a study files of its own; standard error names the files a
// study replaces. The same for a sweep.
TEST(DynamicsCommand, TaggedStudiesKeepTheirFilesAndReplacementsAreNamed) {
  ScratchDir d;
  const fs::path dir = demo_with_disc(d, "case");
  const std::string wyn = (dir / "WYN").string();
  const Ran first = command({"dynamics", "-C", dir.string(), "--speed", "3000"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err.find("replaced"), std::string::npos) << first.err;
  const std::string plain = slurp(dir / "WYN/PRZYKLAD.dynamics.json");

  const Ran tagged = command({"dynamics", "-C", dir.string(), "--speed", "3000,3500", "--tag", "run-2",
                              "--unbalance", "5:1e-4"});
  ASSERT_EQ(tagged.status, 0) << tagged.err;
  EXPECT_EQ(tagged.err.find("replaced"), std::string::npos) << tagged.err;
  for (const char* f : {".dynamics.csv", ".dynamics.json", ".dynamics.html", ".unbalance.csv"})
    EXPECT_TRUE(fs::is_regular_file(dir / ("WYN/PRZYKLAD.run-2" + std::string(f)))) << f;
  EXPECT_NE(tagged.out.find(wyn + "/PRZYKLAD.run-2.dynamics.json"), std::string::npos) << tagged.out;
  EXPECT_EQ(slurp(dir / "WYN/PRZYKLAD.dynamics.json"), plain) << "the untagged study is kept";
  EXPECT_EQ(nlohmann::json::parse(slurp(dir / "WYN/PRZYKLAD.run-2.dynamics.json"))["options"]["tag"],
            "run-2");

  const Ran again = command({"dynamics", "-C", dir.string(), "--speed", "3000", "--tag", "run-2"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("zelbaros dynamics: replaced the earlier " + wyn +
                           "/PRZYKLAD.run-2.dynamics.csv, " + wyn + "/PRZYKLAD.run-2.dynamics.json, " +
                           wyn + "/PRZYKLAD.run-2.dynamics.html"),
            std::string::npos) << again.err;

  const Ran sweep = command({"sweep", "-C", dir.string(), "--speed", "3000", "--tag", "a"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "WYN/PRZYKLAD.a.sweep.json"));
  EXPECT_NE(sweep.out.find(wyn + "/PRZYKLAD.a.sweep.csv"), std::string::npos) << sweep.out;
  const Ran sweep2 = command({"sweep", "-C", dir.string(), "--speed", "3000", "--tag", "a"});
  EXPECT_NE(sweep2.err.find("zelbaros sweep: replaced the earlier " + wyn + "/PRZYKLAD.a.sweep.csv"),
            std::string::npos) << sweep2.err;
  EXPECT_FALSE(fs::exists(dir / "WYN/PRZYKLAD.sweep.json"));
}

// The verdict on the console, in the JSON and at the top of the page: the
// demo with its disc at 3000 rev/min, stable, its resonances far away, with
// and without a running clearance.
TEST(DynamicsCommand, TheVerdictOnTheConsoleInTheJsonAndAtTheTopOfThePage) {
  ScratchDir d;
  const fs::path dir = demo_with_disc(d, "case");
  const std::vector<std::string> base = {"dynamics", "-C", dir.string(), "--speed", "2000:4000:500",
                                         "--unbalance", "5:1e-4", "--range", "2900:3100"};
  std::vector<std::string> with_clearance = base;
  with_clearance.insert(with_clearance.end(), {"--running-clearance", "5:300"});
  const Ran o = command(with_clearance);
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json j = nlohmann::json::parse(slurp(dir / "WYN/PRZYKLAD.dynamics.json"));
  const nlohmann::json& v = j["verdict"];
  EXPECT_EQ(v["range_rpm"], nlohmann::json({2900.0, 3100.0}));
  // The range's ends joined the grid, in their places.
  std::vector<double> speeds;
  for (const auto& p : j["points"]) speeds.push_back(p["speed_rpm"]);
  EXPECT_EQ(speeds, (std::vector<double>{2000, 2500, 2900, 3000, 3100, 3500, 4000}));
  EXPECT_EQ(v["stability"]["speeds_rpm"], nlohmann::json({2900.0, 3000.0, 3100.0}));
  EXPECT_EQ(v["stability"]["status"], "pass") << v.dump(1);
  EXPECT_EQ(v["amplitude"]["items"][0]["node"], 5);
  const std::string summary = v["summary"];
  EXPECT_NE(o.out.find("\n" + summary + "\n"), std::string::npos) << o.out;
  const std::string html = slurp(dir / "WYN/PRZYKLAD.dynamics.html");
  const std::size_t top = html.find("<section id=\"verdict\">");
  ASSERT_NE(top, std::string::npos);
  EXPECT_LT(top, html.find("<div class=\"outcome", html.find("</section>", top)));
  EXPECT_LT(top, html.find("<h2>Campbell diagram"));
  // Green only when the verdict passes.
  const bool pass = v["pass"];
  EXPECT_EQ(pass, v["stability"]["pass"] && v["resonances"]["pass"] && v["amplitude"]["pass"]);
  EXPECT_EQ(html.find("id=\"verdict-box\"") != std::string::npos &&
                html.find("class=\"outcome finished\" id=\"verdict-box\"") != std::string::npos,
            pass);

  const Ran n = command(base);
  ASSERT_EQ(n.status, 0) << n.err;
  const nlohmann::json k = nlohmann::json::parse(slurp(dir / "WYN/PRZYKLAD.dynamics.json"));
  EXPECT_EQ(k["verdict"]["amplitude"]["status"], "not_assessed");
  EXPECT_EQ(k["verdict"]["pass"], false);
  EXPECT_NE(n.out.find("verdict: "), std::string::npos);
  const std::string page = slurp(dir / "WYN/PRZYKLAD.dynamics.html");
  EXPECT_EQ(page.find("class=\"outcome finished\""), std::string::npos)
      << "no green box on a machine not accepted";
}

// A backward mode of the three-support example at 3,410 Hz whose decrement
// is zero within rounding (+1.4e-9 in exact arithmetic) makes no threshold,
// whatever the number of modes tabulated; and the lightly damped modes far
// above the running speed that 24 tabulated modes bring in move neither the
// smallest decrement of a speed nor the verdict's stability.
TEST(DynamicsCommand, ADecrementZeroWithinRoundingIsNoInstability) {
  ScratchDir d;
  nlohmann::json runs[2];
  for (int k = 0; k < 2; ++k) {
    const fs::path dir = copy_example(d, "three_supports", k == 0 ? "six" : "many");
    const Ran o = command({"dynamics", "-C", dir.string(), "--search", "newton", "--speed",
                           "2250,2385,2500", "--modes", k == 0 ? "6" : "24"});
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    runs[k] = nlohmann::json::parse(slurp(dir / "WYN/TRZYPODP.dynamics.json"));
  }
  const nlohmann::json& j = runs[1];
  EXPECT_EQ(j["threshold"]["status"], "stable") << j["threshold"].dump();
  for (const auto& p : j["points"]) {
    EXPECT_EQ(p["stable"], true) << p["speed_rpm"];
    EXPECT_EQ(p["diverges"], false) << p["speed_rpm"];
  }
  // The same modes, found in a larger subspace: equal to the solver's accuracy.
  const auto near = [](const nlohmann::json& a, const nlohmann::json& b) {
    return std::fabs(a.get<double>() - b.get<double>()) <= 1e-8 * std::fabs(b.get<double>());
  };
  ASSERT_EQ(runs[0]["points"].size(), j["points"].size());
  for (std::size_t i = 0; i < j["points"].size(); ++i)
    EXPECT_TRUE(near(runs[0]["points"][i]["min_log_decrement"], j["points"][i]["min_log_decrement"]))
        << j["points"][i].dump();
  const nlohmann::json &a = runs[0]["verdict"]["stability"], &b = j["verdict"]["stability"];
  EXPECT_TRUE(near(a["min_log_decrement"], b["min_log_decrement"])) << a.dump() << "\n" << b.dump();
  for (const char* key : {"status", "pass", "at_rpm"}) EXPECT_EQ(a[key], b[key]) << key;
}

// The critical speeds (and the crossings too damped to be resonances) are
// those of the modes within reach of the running speed, followed by shape:
// the same whether 4 or 12 modes are tabulated.
TEST(DynamicsCommand, CriticalSpeedsDoNotDependOnTheModesTabulated) {
  ScratchDir d;
  nlohmann::json runs[2];
  for (int k = 0; k < 2; ++k) {
    const fs::path dir = demo_with_disc(d, k == 0 ? "four" : "twelve");
    const Ran o = command({"dynamics", "-C", dir.string(), "--search", "newton", "--speed",
                           "1000:30000:1000", "--modes", k == 0 ? "4" : "12"});
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    runs[k] = nlohmann::json::parse(slurp(dir / "WYN/PRZYKLAD.dynamics.json"));
  }
  std::size_t crossings = 0;
  for (const char* list : {"critical_speeds", "critically_damped_crossings"}) {
    SCOPED_TRACE(list);
    const nlohmann::json &a = runs[0][list], &b = runs[1][list];
    ASSERT_EQ(a.size(), b.size()) << a.dump() << "\n" << b.dump();
    crossings += a.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i]["rpm"].get<double>(), b[i]["rpm"].get<double>(), 1e-6 * b[i]["rpm"].get<double>());
      EXPECT_EQ(a[i]["mode"], b[i]["mode"]);
      EXPECT_GE(a[i]["forward_share"].get<double>(), 0.25);
      // Apart exactly when too damped to be a resonance.
      EXPECT_EQ(a[i]["damping_ratio"].get<double>() > 0.2, std::string(list) != "critical_speeds");
    }
  }
  EXPECT_GT(crossings, 0u);
  EXPECT_EQ(runs[0]["critical_speeds_rpm"].size(), runs[0]["critical_speeds"].size());
}

}  // namespace

namespace {

std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = at; i < end; ++i) {
      if (text[i] == '"') quoted = !quoted;
      else if (text[i] == ',' && !quoted) row.push_back(cell), cell.clear();
      else cell += text[i];
    }
    row.push_back(cell);
    rows.push_back(row);
    at = end + 1;
  }
  return rows;
}

}  // namespace

// The standard unbalances, worked out and written; a probe's response and
// peaks; every node in the unbalance table, with the peak-to-peak amplitudes
// and the phase unwrapped over speed after the columns it always had.
TEST(DynamicsCommand, StandardUnbalancesProbesAndEveryNode) {
  ScratchDir d;
  const fs::path dir = demo_with_disc(d, "case");
  const Ran o = command({"dynamics", "-C", dir.string(), "--speed", "2000:6000:250", "--unbalance-grade",
                         "G2.5", "--unbalance-api=3", "--probe", "7", "--every-node", "--jobs", "3"});
  ASSERT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_NE(o.out.find("unbalance of grade G2.5 at 3000 rev/min: e = "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("at node 5 (the disc of largest mass)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("unbalance 6350 W / N at 3000 rev/min: W = "), std::string::npos) << o.out;

  const nlohmann::json j = nlohmann::json::parse(slurp(dir / "WYN/PRZYKLAD.dynamics.json"));
  const nlohmann::json& su = j["options"]["standard_unbalance"];
  ASSERT_EQ(su.size(), 2u);
  const zelbaros::ReadResult in = zelbaros::read_case(dir);
  const double mass = zelbaros::rotor_weight(in.data).mass + in.data.discs.at(0).mass;
  EXPECT_EQ(su[0]["rule"], "grade");
  EXPECT_DOUBLE_EQ(su[0]["rotor_mass_kg"].get<double>(), mass);
  EXPECT_DOUBLE_EQ(su[0]["amount_kg_m"].get<double>(), 9549.0 * 2.5 / 3000.0 * mass * 1e-6);
  EXPECT_EQ(su[1]["rule"], "api");
  EXPECT_EQ(su[1]["node"], 3);
  EXPECT_EQ(su[1]["support"], 1);  // the demo's supports stand at nodes 3 and 12
  const zelbaros::RunResult r = zelbaros::run(in.data);
  const double W = std::hypot(r.reactions[0][0], r.reactions[0][1]) / zelbaros::kGravity;
  EXPECT_DOUBLE_EQ(su[1]["amount_g_mm"].get<double>(), 6350.0 * W / 3000.0);
  ASSERT_EQ(j["options"]["unbalance"].size(), 2u);
  EXPECT_EQ(j["options"]["unbalance"][1]["node"], 3);
  // With an operating range, the maximum continuous speed is its top.
  const fs::path ranged = demo_with_disc(d, "ranged");
  const Ran o2 = command({"dynamics", "-C", ranged.string(), "--speed", "3000", "--range", "2800:3300",
                          "--unbalance-grade", "G2.5"});
  ASSERT_EQ(o2.status, 0) << o2.out << o2.err;
  const nlohmann::json j2 = nlohmann::json::parse(slurp(ranged / "WYN/PRZYKLAD.dynamics.json"));
  const nlohmann::json& su2 = j2["options"]["standard_unbalance"];
  EXPECT_EQ(su2.at(0)["max_continuous_rpm"], 3300.0);
  EXPECT_DOUBLE_EQ(su2.at(0)["amount_kg_m"].get<double>(), 9549.0 * 2.5 / 3300.0 * mass * 1e-6);
  bool probe = false;
  for (const auto& n : j["response_peaks"]) probe = probe || (n["node"] == 7 && n["at"] == "probe");
  EXPECT_TRUE(probe) << j["response_peaks"].dump();

  const auto rows = csv_rows(slurp(dir / "WYN/PRZYKLAD.unbalance.csv"));
  ASSERT_EQ(rows.size(), 1u + 17u * 13u);
  EXPECT_EQ(rows[0].size(), 17u);
  EXPECT_EQ(rows[0][13], "x_pp_m");
  EXPECT_EQ(rows[0][16], "phase_unwrapped_deg");
  double swing = 0.0;
  for (int node = 1; node <= 13; ++node) {
    double last = std::nan("");
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const auto& q = rows[i];
      if (std::stoi(q[2]) != node) continue;
      EXPECT_DOUBLE_EQ(std::stod(q[13]), 2.0 * std::stod(q[3]));
      EXPECT_DOUBLE_EQ(std::stod(q[15]), 2.0 * std::stod(q[7]));
      const double phase = std::stod(q[9]), unwrapped = std::stod(q[16]);
      EXPECT_NEAR(std::remainder(unwrapped - phase, 360.0), 0.0, 1e-9);
      if (!std::isnan(last)) {
        EXPECT_LE(std::fabs(unwrapped - last), 180.0);
        swing = std::max(swing, std::fabs(unwrapped - std::stod(rows[static_cast<std::size_t>(node)][16])));
      }
      last = unwrapped;
    }
  }
  EXPECT_GT(swing, 90.0);  // the phase turns through the resonance
}

// An unbalance at a phase of 1e308 degrees is the one at that phase modulo
// 360 (296 degrees), not a force that is not a number.
TEST(DynamicsCommand, PhaseReducedModulo360) {
  ScratchDir d;
  std::string tables[2];
  const char* phases[] = {"5:1e-4:1e308", "5:1e-4:296"};
  for (int k = 0; k < 2; ++k) {
    const fs::path dir = demo_with_disc(d, k == 0 ? "huge" : "reduced");
    const Ran o = command({"dynamics", "-C", dir.string(), "--speed", "3000", "--unbalance", phases[k]});
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    tables[k] = slurp(dir / "WYN/PRZYKLAD.unbalance.csv");
  }
  EXPECT_EQ(tables[0], tables[1]);
  EXPECT_EQ(tables[0].find(",0,0,0,0,"), std::string::npos) << tables[0];
}
