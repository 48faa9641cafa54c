// Every column of the sweep table (CSV and JSON) stated once, as a function of
// the run's result and the case with its unit factor, and checked cell by cell
// on two kinds of points: a result made up so that every value differs (a
// swapped pair of columns, a lost kW-to-W factor, rev/min in a rad/s column or
// a coefficient with the .GAB sign all change some cell), and the tables a
// sweep writes for a real case against single runs at its speeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "study/study.hpp"
#include "tests/support/examples.hpp"
#include "zelbaros/version.hpp"
#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;
using Json = nlohmann::json;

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

// The cells of a CSV line; a quoted cell keeps its commas and quotes.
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

// ---------------------------------------------------------------------------
// The sweep table, column by column

// The point and support a cell belongs to.
struct At {
  const zelbaros::CaseData& data;
  const zelbaros::study::SweepPoint& point;  // its speed and the run whose values it shows
  std::size_t s;                             // the support, from 0
  const zelbaros::RunResult& run() const { return point.result; }
  const zelbaros::BearingResult& b() const { return point.result.bearings[s]; }
  const zelbaros::Support& support() const { return data.supports[s]; }
  bool finished() const { return run().status == zelbaros::Status::Finished; }
};

// Where a column has a value: at every point, at a finished one, at a
// finished one of a case whose support structure deflects (IGAF = 2), at a
// stopped one, or at a point started from another's positions.
enum class Has { Always, Finished, Housing, Stopped, Continued };

bool has(Has h, const At& at) {
  switch (h) {
    case Has::Always: return true;
    case Has::Finished: return at.finished();
    case Has::Housing: return at.finished() && at.data.IGAF == 2;
    case Has::Stopped: return !at.finished();
    case Has::Continued: return at.point.start_OBR > 0.0;
  }
  return false;
}

using Quantity = std::function<double(const At&)>;
using Text = std::function<std::string(const At&)>;

struct Column {
  std::string name;  // the CSV column; in the JSON the field of the support's entry
  std::string unit;  // as the JSON's "units" names it
  Has has;
  Quantity quantity;   // in the unit of the run's result or of the case files
  double factor;       // from that unit to the column's
  Text text;           // a text column instead
  std::string in_json;  // where the JSON holds it when not in the support's entry: a
                         // pointer into the point
  bool csv = true;     // false: in the JSON only
};

Column number(std::string name, std::string unit, Has h, Quantity q, double factor = 1.0,
              std::string in_json = {}) {
  return {std::move(name), std::move(unit), h, std::move(q), factor, {}, std::move(in_json)};
}
Column text(std::string name, Has h, Text t, std::string in_json = {}) {
  return {std::move(name), "", h, {}, 1.0, std::move(t), std::move(in_json)};
}
Column json_only(Column c) {
  c.csv = false;
  return c;
}

// An angle in degrees within one turn, [0, 360).
double one_turn(double deg) { return deg - 360.0 * std::floor(deg / 360.0); }

constexpr double kRadPerSPerRpm = std::numbers::pi / 30.0;  // rev/min -> rad/s
constexpr double kWPerKW = 1000.0;
constexpr double kTableSign = -1.0;  // .GAB and .GAF hold derivatives of the force: F = -K x

// Every column of the CSV in its order, then the fields of the JSON that the
// CSV has not.
const std::vector<Column>& sweep_columns() {
  using H = Has;
  static const std::vector<Column> cols = {
      number("speed_rpm", "rev/min", H::Always, [](const At& a) { return a.point.OBR; }, 1.0,
             "/speed_rpm"),
      number("speed_rad_s", "rad/s", H::Always, [](const At& a) { return a.point.OBR; },
             kRadPerSPerRpm, "/speed_rad_s"),
      number("support", "", H::Always, [](const At& a) { return double(a.s + 1); }),
      number("node", "", H::Always, [](const At& a) { return double(a.support().NWP); }),
      text("outcome", H::Always, [](const At& a) { return zelbaros::status_name(a.run().status); },
           "/outcome/status"),
      number("eccentricity_ratio", "", H::Finished, [](const At& a) { return a.b().EPS; }),
      number("attitude_deg", "degree", H::Finished, [](const At& a) { return one_turn(a.b().chi.GAM); }),
      number("x_m", "m", H::Finished, [](const At& a) { return a.b().x; }),
      number("y_m", "m", H::Finished, [](const At& a) { return a.b().y; }),
      number("load_x_N", "N", H::Finished, [](const At& a) { return a.b().WX; }),
      number("load_y_N", "N", H::Finished, [](const At& a) { return a.b().WY; }),
      number("friction_power_W", "W", H::Finished, [](const At& a) { return a.b().chi.GM; }, kWPerKW),
      number("flow_m3_per_s", "m^3/s", H::Finished, [](const At& a) { return a.b().chi.QC; }),
      number("peak_pressure_Pa", "Pa", H::Finished, [](const At& a) { return a.b().chi.PMAX; }),
      number("min_film_m", "m", H::Finished, [](const At& a) { return a.b().chi.HMIN; }),
      number("kxx", "N/m", H::Finished, [](const At& a) { return a.b().K[0]; }, kTableSign),
      number("kxy", "N/m", H::Finished, [](const At& a) { return a.b().K[1]; }, kTableSign),
      number("kyx", "N/m", H::Finished, [](const At& a) { return a.b().K[2]; }, kTableSign),
      number("kyy", "N/m", H::Finished, [](const At& a) { return a.b().K[3]; }, kTableSign),
      number("cxx", "N s/m", H::Finished, [](const At& a) { return a.b().B[0]; }, kTableSign),
      number("cxy", "N s/m", H::Finished, [](const At& a) { return a.b().B[1]; }, kTableSign),
      number("cyx", "N s/m", H::Finished, [](const At& a) { return a.b().B[2]; }, kTableSign),
      number("cyy", "N s/m", H::Finished, [](const At& a) { return a.b().B[3]; }, kTableSign),
      number("frequency", "rad/s", H::Finished, [](const At& a) { return a.point.OBR; }, kRadPerSPerRpm),
      number("housing_kxx", "N/m", H::Housing, [](const At& a) { return a.support().GAF[0]; }, kTableSign),
      number("housing_kxy", "N/m", H::Housing, [](const At& a) { return a.support().GAF[1]; }, kTableSign),
      number("housing_kyx", "N/m", H::Housing, [](const At& a) { return a.support().GAF[2]; }, kTableSign),
      number("housing_kyy", "N/m", H::Housing, [](const At& a) { return a.support().GAF[3]; }, kTableSign),
      number("housing_cxx", "N s/m", H::Housing, [](const At& a) { return a.support().GAF[4]; }, kTableSign),
      number("housing_cxy", "N s/m", H::Housing, [](const At& a) { return a.support().GAF[5]; }, kTableSign),
      number("housing_cyx", "N s/m", H::Housing, [](const At& a) { return a.support().GAF[6]; }, kTableSign),
      number("housing_cyy", "N s/m", H::Housing, [](const At& a) { return a.support().GAF[7]; }, kTableSign),
      text("message", H::Stopped, [](const At& a) { return a.run().stop.message; },
           "/outcome/stop/message"),
      // The JSON's own fields of a point.
      json_only(number("started_from_rpm", "rev/min", H::Continued,
                       [](const At& a) { return a.point.start_OBR; }, 1.0, "/started_from_rpm")),
      json_only(number("exit_status", "", H::Always,
                       [](const At& a) { return double(zelbaros::exit_status(a.run().status)); }, 1.0,
                       "/outcome/exit_status")),
      json_only(text("stop kind", H::Stopped,
                     [](const At& a) { return std::string(zelbaros::stop_kind_name(a.run().stop.kind)); },
                     "/outcome/stop/kind")),
      json_only(number("stop support", "", H::Stopped,
                       [](const At& a) { return double(a.run().stop.support); }, 1.0,
                       "/outcome/stop/support")),
      json_only(number("passes", "", H::Always,
                       [](const At& a) {
                         return a.run().passes.empty() ? 0.0 : double(a.run().passes.back().ITERG);
                       }, 1.0,
                       "/passes")),
  };
  return cols;
}

// The quantity in the column's unit; a number converted by a factor other than
// 1 may differ from it in the last bits (pi * n / 30 or n * (pi / 30)).
void expect_value(double got, const Column& c, const At& at, const std::string& where) {
  const double want = c.quantity(at) * c.factor;
  if (c.factor == 1.0) {
    EXPECT_EQ(got, want) << where;
  } else {
    EXPECT_NEAR(got, want, 4e-16 * std::fabs(want)) << where;
  }
}

// A CSV text cell as written: quoted when it is the message, line ends as
// blanks, trailing blanks cut.
std::string unquoted(const std::string& cell) {
  if (cell.size() < 2 || cell.front() != '"') return cell;
  std::string t;
  for (std::size_t i = 1; i + 1 < cell.size(); ++i) {
    t += cell[i];
    if (cell[i] == '"') ++i;
  }
  return t;
}
std::string one_line(std::string t) {
  for (char& ch : t)
    if (ch == '\n' || ch == '\r') ch = ' ';
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The shortest text that reads back as v.
std::string shortest(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Checks the sweep's CSV and JSON, every cell, against the table for `points`
// of `data`; `search` as the JSON names it.
void check_sweep_tables(const zelbaros::CaseData& data,
                        const std::vector<zelbaros::study::SweepPoint>& points,
                        const std::string& csv, const std::string& json_text,
                        const std::string& search) {
  const std::vector<Column>& cols = sweep_columns();
  const std::vector<std::string> lines = lines_of(csv);
  ASSERT_EQ(lines.size(), 1 + points.size() * data.supports.size());
  // The header is the table's CSV columns in their order: nothing more, nothing less.
  std::vector<std::string> want_head;
  for (const Column& c : cols)
    if (c.csv) want_head.push_back(c.name);
  ASSERT_EQ(split(lines[0]), want_head);

  const Json j = Json::parse(json_text);
  std::set<std::string> top;
  for (const auto& [k, v] : j.items()) top.insert(k);
  EXPECT_EQ(top, (std::set<std::string>{"program", "case", "frame", "units", "search",
                                         "support_structure", "points"}));
  EXPECT_EQ(j["program"], (Json{{"name", "zelbaros"}, {"version", ZELBAROS_VERSION}}));
  EXPECT_EQ(j["case"], (Json{{"NAZWA", data.NAZWA}}));
  EXPECT_NE(j["frame"].get<std::string>().find("turns from x towards y"), std::string::npos);
  EXPECT_EQ(j["search"], search);
  EXPECT_EQ(j["support_structure"] == "rigid", data.IGAF != 2);
  // Every unit the JSON names is the table's unit of each column it names.
  for (const auto& [names, unit] : j["units"].items()) {
    std::istringstream in(names);
    for (std::string name; in >> name;) {
      const auto c = std::find_if(cols.begin(), cols.end(), [&](const Column& k) { return k.name == name; });
      ASSERT_NE(c, cols.end()) << name;
      EXPECT_EQ(c->unit, unit.get<std::string>()) << name;
      if (c->has == Has::Housing) {
        EXPECT_EQ(data.IGAF, 2) << name;
      }
    }
  }

  ASSERT_EQ(j["points"].size(), points.size());
  std::size_t line = 1;
  for (std::size_t p = 0; p < points.size(); ++p) {
    const Json& jp = j["points"][p];
    const bool finished = points[p].result.status == zelbaros::Status::Finished;
    // The point's fields: each a column's, present where it has a value.
    std::set<std::string> want_keys, keys;
    if (finished) want_keys.insert("/outcome/stop");  // null
    const Json flat = jp.flatten();
    for (const auto& [ptr, v] : flat.items())
      if (!ptr.starts_with("/supports")) keys.insert(ptr);
    const At at_point{data, points[p], 0};
    for (const Column& c : cols) {
      if (c.in_json.empty() || !has(c.has, at_point)) continue;
      want_keys.insert(c.in_json);
      const std::string where = "point " + std::to_string(p) + " " + c.in_json;
      const Json& v = jp.at(Json::json_pointer(c.in_json));
      if (c.text) {
        EXPECT_EQ(v, c.text(at_point)) << where;
      } else {
        expect_value(v.get<double>(), c, at_point, where);
      }
    }
    if (finished) {
      EXPECT_TRUE(jp["outcome"]["stop"].is_null());
    }
    EXPECT_EQ(keys, want_keys) << "point " << p;
    ASSERT_EQ(jp["supports"].size(), finished ? data.supports.size() : 0u) << "point " << p;

    for (std::size_t s = 0; s < data.supports.size(); ++s, ++line) {
      const At at{data, points[p], s};
      const std::string where = "point " + std::to_string(p) + " support " + std::to_string(s + 1) + " ";
      const std::vector<std::string> row = split(lines[line]);
      ASSERT_EQ(row.size(), want_head.size()) << where;
      std::set<std::string> entry_want, entry_keys;
      if (finished)
        for (const auto& [k, v] : jp["supports"][s].items()) entry_keys.insert(k);
      std::size_t col = 0;
      for (const Column& c : cols) {
        if (!c.csv) continue;
        const std::string& cell = row[col++];
        const bool value = has(c.has, at);
        if (!value) {
          EXPECT_EQ(cell, "") << where << c.name;
          continue;
        }
        if (c.text) {
          EXPECT_EQ(unquoted(cell), one_line(c.text(at))) << where << c.name;
        } else {
          double v = 0.0;
          const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
          ASSERT_TRUE(ec == std::errc() && end == cell.data() + cell.size()) << where << c.name << " '" << cell << "'";
          EXPECT_EQ(cell, shortest(v)) << where << c.name << ": the shortest text of its number";
          expect_value(v, c, at, where + c.name);
        }
        // In the JSON: in the support's entry under the column's name.
        if (!c.in_json.empty() || !finished) continue;
        entry_want.insert(c.name);
        const Json& jv = jp["supports"][s][c.name];
        if (c.text) {
          EXPECT_EQ(jv, c.text(at)) << where << c.name;
        } else {
          expect_value(jv.get<double>(), c, at, where + c.name + " (JSON)");
        }
      }
      EXPECT_EQ(entry_keys, entry_want) << where;
    }
  }
}

// The points of a sweep as single runs of the case at each speed.
std::vector<zelbaros::study::SweepPoint> single_runs(const zelbaros::CaseData& data,
                                                     const std::vector<double>& speeds,
                                                     zelbaros::Search search) {
  std::vector<zelbaros::study::SweepPoint> points;
  for (double OBR : speeds) {
    zelbaros::CaseData d = data;
    d.OBR = OBR;
    zelbaros::RunOptions o;
    o.keep_fields = false;
    o.search = search;
    points.push_back({OBR, zelbaros::run(d, o), 0.0, 0.0});
  }
  return points;
}

TEST(Tables, EveryColumnIsItsQuantityInItsUnit) {
  std::vector<zelbaros::study::SweepPoint> pts = made_up_points();
  pts[0].start_OBR = 4000.0;  // as if continued from 4000 rev/min
  pts[0].result.passes = {{0, false, {}}, {7, true, {}}};
  pts[1].result.passes = {{0, false, {}}, {3, false, {}}};
  for (const int IGAF : {2, 0}) {
    SCOPED_TRACE("IGAF " + std::to_string(IGAF));
    const zelbaros::CaseData d = made_up_case(IGAF);
    check_sweep_tables(d, pts, zelbaros::study::sweep_csv(d, pts),
                       zelbaros::study::sweep_json(d, pts), "standard");
  }
}

// The tables a sweep writes for the three-support case (node numbers not the
// support numbers, a support structure of its own), one point stopped, hold
// the values of single runs at each speed.
TEST(Tables, ASweepsTablesHoldTheSingleRunsValues) {
  const std::vector<double> speeds = {5000.0, 6000.0, 2000.0};
  for (const zelbaros::Search search : {zelbaros::Search::Standard, zelbaros::Search::Newton}) {
    const bool newton = search == zelbaros::Search::Newton;
    SCOPED_TRACE(newton ? "newton" : "standard");
    ScratchDir scratch;
    const fs::path dir = copy_example(scratch, "three_supports", "case");
    const zelbaros::ReadResult in = zelbaros::read_case(dir);
    ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
    ASSERT_EQ(in.data.IGAF, 2);
    zelbaros::study::SweepOptions opt;
    opt.jobs = 2;
    opt.search = search;
    ASSERT_EQ(zelbaros::study::write_sweep_tables(dir / "WYN", in.data,
                                                  zelbaros::study::sweep(in.data, speeds, opt)),
              "");
    const auto points = single_runs(in.data, speeds, search);
    if (!newton) {
      ASSERT_EQ(points[1].result.status, zelbaros::Status::Stopped);
    }
    check_sweep_tables(in.data, points, slurp(dir / "WYN" / "TRZYPODP.sweep.csv"),
                       slurp(dir / "WYN" / "TRZYPODP.sweep.json"), newton ? "newton" : "standard");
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
