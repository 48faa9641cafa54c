// Every column of the sweep table (CSV and JSON) stated as a function of the
// run's result with its unit factor, on a result made up so that every value
// differs: a swapped pair of columns, a lost kW-to-W factor, rev/min in a rad/s
// column or a coefficient with the .GAB sign all change some cell.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/study.hpp"
#include "tests/support/examples.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;
using Value = std::function<double(const zelbaros::study::SweepPoint&, const zelbaros::BearingResult&,
                                   const zelbaros::Support&)>;

// Two supports with a flexible structure; the values are all different.
zelbaros::CaseData made_up_case(int IGAF) {
  zelbaros::CaseData d;
  d.NAZWA = "TABELE  ";
  d.IGAF = IGAF;
  for (int s = 0; s < 2; ++s) {
    zelbaros::Support sp;
    sp.NWP = 3 + 7 * s;
    for (int k = 0; k < 8; ++k) sp.GAF[k] = -(1.0e8 * (k + 1) + 1.0e7 * s) * (k % 3 == 2 ? -1 : 1);
    d.supports.push_back(sp);
  }
  return d;
}

zelbaros::BearingResult made_up_bearing(int s, double GAM_deg) {
  zelbaros::BearingResult b;
  const double o = 0.01 * s;
  b.EPS = 0.31 + o;
  b.GAM = GAM_deg * 3.141592653589793 / 180.0;
  b.x = 1.7e-5 + o * 1e-6;
  b.y = -4.3e-5 - o * 1e-6;
  b.WX = 123.0 + o;
  b.WY = -4567.0 - o;
  b.K = {-1.1e8 - o, 2.2e7 + o, -3.3e7 - o, -4.4e8 - o};
  b.B = {-5.5e5 - o, 6.6e4 + o, 7.7e4 + o, -8.8e5 - o};
  b.chi = {b.EPS + 1e-9, GAM_deg, 250.0 + o, 0.75 + o, 3.5e-4 + o * 1e-6, 2.9e6 + o,
           4.1e-5 + o * 1e-7};
  return b;
}

std::vector<zelbaros::study::SweepPoint> made_up_points() {
  std::vector<zelbaros::study::SweepPoint> pts(2);
  pts[0].OBR = 4500.0;
  pts[0].result.bearings = {made_up_bearing(0, 367.25), made_up_bearing(1, -12.5)};
  pts[1].OBR = 200.0;
  pts[1].result.status = zelbaros::Status::Stopped;
  pts[1].result.stop = {zelbaros::StopKind::AttitudeLimit, 1, "STOP \"A\"\nLINE 2"};
  return pts;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += ch;
    }
  }
  cells.push_back(cell);
  return cells;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; (b = text.find('\n', a)) != std::string::npos; a = b + 1)
    lines.push_back(text.substr(a, b - a));
  return lines;
}

const double kPi = 4.0 * std::atan(1.0);

// Every numeric column: its name and what it holds.
const std::vector<std::pair<std::string, Value>>& numeric_columns() {
  static const std::vector<std::pair<std::string, Value>> cols = {
      {"speed_rpm", [](auto& p, auto&, auto&) { return p.OBR; }},
      {"speed_rad_s", [](auto& p, auto&, auto&) { return kPi * p.OBR / 30.0; }},
      {"eccentricity_ratio", [](auto&, auto& b, auto&) { return b.EPS; }},
      {"attitude_deg",
       [](auto&, auto& b, auto&) {
         return b.chi.GAM >= 360.0 ? b.chi.GAM - 360.0 : b.chi.GAM < 0 ? b.chi.GAM + 360.0 : b.chi.GAM;
       }},
      {"x_m", [](auto&, auto& b, auto&) { return b.x; }},
      {"y_m", [](auto&, auto& b, auto&) { return b.y; }},
      {"load_x_N", [](auto&, auto& b, auto&) { return b.WX; }},
      {"load_y_N", [](auto&, auto& b, auto&) { return b.WY; }},
      {"friction_power_W", [](auto&, auto& b, auto&) { return b.chi.GM * 1000.0; }},
      {"flow_m3_per_s", [](auto&, auto& b, auto&) { return b.chi.QC; }},
      {"peak_pressure_Pa", [](auto&, auto& b, auto&) { return b.chi.PMAX; }},
      {"min_film_m", [](auto&, auto& b, auto&) { return b.chi.HMIN; }},
      {"kxx", [](auto&, auto& b, auto&) { return -b.K[0]; }},
      {"kxy", [](auto&, auto& b, auto&) { return -b.K[1]; }},
      {"kyx", [](auto&, auto& b, auto&) { return -b.K[2]; }},
      {"kyy", [](auto&, auto& b, auto&) { return -b.K[3]; }},
      {"cxx", [](auto&, auto& b, auto&) { return -b.B[0]; }},
      {"cxy", [](auto&, auto& b, auto&) { return -b.B[1]; }},
      {"cyx", [](auto&, auto& b, auto&) { return -b.B[2]; }},
      {"cyy", [](auto&, auto& b, auto&) { return -b.B[3]; }},
      {"frequency", [](auto& p, auto&, auto&) { return kPi * p.OBR / 30.0; }},
      {"housing_kxx", [](auto&, auto&, auto& s) { return -s.GAF[0]; }},
      {"housing_kxy", [](auto&, auto&, auto& s) { return -s.GAF[1]; }},
      {"housing_kyx", [](auto&, auto&, auto& s) { return -s.GAF[2]; }},
      {"housing_kyy", [](auto&, auto&, auto& s) { return -s.GAF[3]; }},
      {"housing_cxx", [](auto&, auto&, auto& s) { return -s.GAF[4]; }},
      {"housing_cxy", [](auto&, auto&, auto& s) { return -s.GAF[5]; }},
      {"housing_cyx", [](auto&, auto&, auto& s) { return -s.GAF[6]; }},
      {"housing_cyy", [](auto&, auto&, auto& s) { return -s.GAF[7]; }},
  };
  return cols;
}

bool housing(const std::string& name) { return name.rfind("housing_", 0) == 0; }

TEST(Tables, EveryColumnIsItsQuantityInItsUnit) {
  for (const int IGAF : {2, 0}) {
    const zelbaros::CaseData d = made_up_case(IGAF);
    const std::vector<zelbaros::study::SweepPoint> pts = made_up_points();
    const std::vector<std::string> lines = lines_of(zelbaros::study::sweep_csv(d, pts));
    ASSERT_EQ(lines.size(), 1u + 2u * 2u);
    const std::vector<std::string> head = split(lines[0]);
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < head.size(); ++i) at[head[i]] = i;
    // Every column is stated here, and nothing else is in the table.
    for (const auto& [name, f] : numeric_columns()) EXPECT_EQ(at.count(name), 1u) << name;
    EXPECT_EQ(head.size(), numeric_columns().size() + 4u);  // support node outcome message
    EXPECT_EQ(head.back(), "message");

    const auto j = nlohmann::json::parse(zelbaros::study::sweep_json(d, pts));
    EXPECT_NE(j["frame"].get<std::string>().find("turns from x towards y"), std::string::npos);
    EXPECT_EQ(j["support_structure"] == "rigid", IGAF != 2);
    for (std::size_t s = 0; s < 2; ++s) {
      const std::string what = "IGAF " + std::to_string(IGAF) + " support " + std::to_string(s + 1);
      const std::vector<std::string> row = split(lines[1 + s]);
      ASSERT_EQ(row.size(), head.size()) << what;
      EXPECT_EQ(row[at["support"]], std::to_string(s + 1));
      EXPECT_EQ(row[at["node"]], std::to_string(d.supports[s].NWP));
      EXPECT_EQ(row[at["outcome"]], "finished");
      EXPECT_EQ(row[at["message"]], "");
      const auto& js = j["points"][0]["supports"][s];
      EXPECT_EQ(js["node"], d.supports[s].NWP);
      for (const auto& [name, f] : numeric_columns()) {
        const double want = f(pts[0], pts[0].result.bearings[s], d.supports[s]);
        if (housing(name) && IGAF != 2) {
          EXPECT_EQ(row[at[name]], "") << what << " " << name;
          EXPECT_FALSE(js.contains(name)) << what << " " << name;
          continue;
        }
        EXPECT_EQ(row[at[name]], zelbaros::study::number_text(want)) << what << " " << name;
        const auto& jv = name.rfind("speed_", 0) == 0 ? j["points"][0][name] : js[name];
        EXPECT_EQ(jv.get<double>(), want) << what << " " << name;
      }
      const double att = std::stod(row[at["attitude_deg"]]);
      EXPECT_TRUE(att >= 0.0 && att < 360.0) << att;
    }
    // A stopped point: its speeds, outcome and message; every other number empty.
    for (std::size_t s = 0; s < 2; ++s) {
      const std::vector<std::string> row = split(lines[3 + s]);
      ASSERT_EQ(row.size(), head.size());
      EXPECT_EQ(row[at["outcome"]], "stopped");
      EXPECT_EQ(row[at["message"]], "\"STOP \"\"A\"\" LINE 2\"");
      for (const auto& [name, f] : numeric_columns()) {
        if (name.rfind("speed_", 0) != 0) {
          EXPECT_EQ(row[at[name]], "") << name;
        }
      }
      EXPECT_EQ(row[at["speed_rpm"]], "200");
    }
    EXPECT_TRUE(j["points"][1]["supports"].empty());
  }
}

TEST(Tables, AttitudeIsBroughtIntoOneTurn) {
  const struct {
    double in, out;
  } rows[] = {{0.0, 0.0}, {359.5, 359.5}, {360.0, 0.0}, {367.25, 7.25}, {-12.5, 347.5},
              {-720.0, 0.0}, {-1e-17, 0.0}, {725.0, 5.0}, {-0.0, 0.0}, {-360.0, 0.0}};
  for (const auto& r : rows) {
    EXPECT_EQ(zelbaros::study::attitude_deg(r.in), r.out) << r.in;
    EXPECT_EQ(zelbaros::study::number_text(zelbaros::study::attitude_deg(r.in)), zelbaros::study::number_text(r.out)) << r.in;
  }
}

// A zero of .GAF or .GAB (a structure without damping, a term that vanishes)
// is 0 in the tables, not -0.
TEST(Tables, ZerosAreWrittenWithoutASign) {
  zelbaros::CaseData d = made_up_case(2);
  for (zelbaros::Support& sp : d.supports) sp.GAF = {-2.0e9, 0.0, 0.0, -3.0e9, 0.0, 0.0, 0.0, 0.0};
  std::vector<zelbaros::study::SweepPoint> pts = made_up_points();
  pts[0].result.bearings[0].K[1] = 0.0;
  pts[0].result.bearings[0].B[2] = 0.0;
  const std::string csv = zelbaros::study::sweep_csv(d, pts), json = zelbaros::study::sweep_json(d, pts);
  EXPECT_EQ(csv.find(",-0,"), std::string::npos) << csv;
  EXPECT_EQ(json.find("-0.0"), std::string::npos) << json;
  EXPECT_NE(csv.find(",0,"), std::string::npos) << csv;
}

}  // namespace
