// A task's part file: its results written as JSON with every double exact, and
// read back checked against the manifest.
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"
#include "cluster/json_fields.hpp"

namespace zelbaros::cluster {

// part_text: one task's results as its part file: JSON, every double exactly.
namespace {

using nlohmann::ordered_json;

// A finite double as a JSON number (nlohmann writes the shortest text that
// reads back as the same double); the others as strings, keeping the sign.
ordered_json exact_json(double v) {
  if (std::isfinite(v)) return v;
  const char* sign = std::signbit(v) ? "-" : "";
  return std::string(sign) + (std::isnan(v) ? "nan" : "inf");
}

ordered_json exact_json(const std::array<double, 4>& a) {
  ordered_json j = ordered_json::array();
  for (double v : a) j.push_back(exact_json(v));
  return j;
}

ordered_json head(const Manifest& m, std::size_t task) {
  ordered_json j;
  j["program"] = "zelbaros";
  j["kind"] = m.kind;
  j["id"] = m.id;
  j["task"] = task;
  return j;
}

std::string part_json_text(const ordered_json& j) {
  return j.dump(1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string part_text(const Manifest& m, std::size_t task,
                      const std::vector<study::SweepPoint>& points) {
  ordered_json j = head(m, task);
  ordered_json list = ordered_json::array();
  for (const study::SweepPoint& pt : points) {
    const zelbaros::RunResult& r = pt.result;
    ordered_json p;
    p["speed_rpm"] = exact_json(pt.OBR);
    p["seconds"] = exact_json(pt.seconds);
    p["start_rpm"] = exact_json(pt.start_OBR);
    p["status"] = static_cast<int>(r.status);
    p["search"] = static_cast<int>(r.search);
    p["stop"] = {{"kind", static_cast<int>(r.stop.kind)},
                 {"support", r.stop.support},
                 {"message", r.stop.message},
                 {"residual", exact_json(r.stop.residual)}};
    // The tables read only the number of the last map block.
    p["last_pass"] = r.passes.empty() ? ordered_json(nullptr) : ordered_json(r.passes.back().ITERG);
    ordered_json bearings = ordered_json::array();
    for (const zelbaros::BearingResult& b : r.bearings) {
      const zelbaros::Characteristics& c = b.chi;
      bearings.push_back({{"EPS", exact_json(b.EPS)}, {"GAM", exact_json(b.GAM)},
                          {"x", exact_json(b.x)}, {"y", exact_json(b.y)},
                          {"WX", exact_json(b.WX)}, {"WY", exact_json(b.WY)},
                          {"residual", exact_json(b.residual)},
                          {"K", exact_json(b.K)}, {"B", exact_json(b.B)},
                          {"chi", {{"EPS", exact_json(c.EPS)}, {"GAM", exact_json(c.GAM)},
                                   {"FI", exact_json(c.FI)}, {"GM", exact_json(c.GM)},
                                   {"QC", exact_json(c.QC)}, {"PMAX", exact_json(c.PMAX)},
                                   {"HMIN", exact_json(c.HMIN)}}}});
    }
    p["bearings"] = std::move(bearings);
    p["counters"] = {{"sweeps", r.counters.sweeps},
                     {"node_updates", r.counters.node_updates},
                     {"evaluations", r.counters.evaluations}};
    list.push_back(std::move(p));
  }
  j["points"] = std::move(list);
  return part_json_text(j);
}

std::string part_text(const Manifest& m, std::size_t task,
                      const std::vector<study::BatchCase>& cases) {
  ordered_json j = head(m, task);
  ordered_json list = ordered_json::array();
  for (const study::BatchCase& c : cases)
    list.push_back({{"path", c.dir.string()}, {"NAZWA", c.NAZWA},
                    {"status", static_cast<int>(c.status)}, {"passes", c.passes},
                    {"seconds", exact_json(c.seconds)}, {"message", c.message},
                    {"log", c.log.string()}});
  j["cases"] = std::move(list);
  return part_json_text(j);
}

// read_part: a task's part file back into sweep points or batch cases, checked against the manifest.
namespace {

// A result of a finished point is finite (a run never reports another), and
// small enough that what the tables compute of it (kW to W, radians to
// degrees) stays finite.
constexpr double kMaxValue = 1.0e300;
constexpr double kMaxSeconds = 1.0e9;

double value(const json& obj, const std::string& where, const char* name) {
  return finite(field(obj, where, name), at(where, name), -kMaxValue, kMaxValue);
}

void values(const json& obj, const std::string& where, const char* name, std::array<double, 4>& a) {
  const std::string w = at(where, name);
  const json& list = array(field(obj, where, name), w, 4);
  if (list.size() != 4) throw BadField{"field '" + w + "': four coefficients expected"};
  for (std::size_t i = 0; i < 4; ++i) a[i] = finite(list[i], at(w, i), -kMaxValue, kMaxValue);
}

// The part's file, parsed, when it belongs to this task of this job.
std::string open(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                 json& j) {
  const Share share = task_share(m, task);
  std::string bytes;
  bool absent = false;
  if (std::string e = read_job_file(file, 4096 + (share.last - share.first) * kMaxPartItemBytes,
                                    bytes, absent);
      !e.empty())
    return absent ? "no part" : "the part " + file.string() + " is damaged: " + e;
  try {
    j = json::parse(bytes);
  } catch (const json::exception& e) {
    return "the part " + file.string() + " is damaged: " + e.what();
  }
  // Any member may hold any type here: compare only texts that are texts.
  const auto is_text = [&j](const char* name, const std::string& want) {
    const auto it = j.find(name);
    return it != j.end() && it->is_string() && it->get_ref<const std::string&>() == want;
  };
  if (!j.is_object() || !is_text("program", "zelbaros") || !is_text("kind", m.kind) ||
      !is_text("id", m.id) || !j.contains("task") || !j["task"].is_number_unsigned() ||
      j["task"].get<std::uint64_t>() != task)
    return "the part " + file.string() + " belongs to another job or task";
  return {};
}

void read_bearing(const json& b, const std::string& w, zelbaros::BearingResult& br) {
  br.EPS = value(b, w, "EPS");
  br.GAM = value(b, w, "GAM");
  br.x = value(b, w, "x");
  br.y = value(b, w, "y");
  br.WX = value(b, w, "WX");
  br.WY = value(b, w, "WY");
  br.residual = exact(field(b, w, "residual"), at(w, "residual"));
  values(b, w, "K", br.K);
  values(b, w, "B", br.B);
  const json& c = field(b, w, "chi");
  const std::string wc = at(w, "chi");
  br.chi.EPS = value(c, wc, "EPS");
  br.chi.GAM = value(c, wc, "GAM");
  br.chi.FI = value(c, wc, "FI");
  br.chi.GM = value(c, wc, "GM");
  br.chi.QC = value(c, wc, "QC");
  br.chi.PMAX = value(c, wc, "PMAX");
  br.chi.HMIN = value(c, wc, "HMIN");
}

void read_point(const json& p, const std::string& w, std::size_t supports, study::SweepPoint& pt) {
  pt.seconds = finite(field(p, w, "seconds"), at(w, "seconds"), 0.0, kMaxSeconds);
  // Written by a continued sweep: the speed whose positions the point started from.
  if (p.contains("start_rpm"))
    pt.start_OBR = finite(p["start_rpm"], at(w, "start_rpm"), 0.0, kMaxSpeed);
  zelbaros::RunResult& r = pt.result;
  r.status = static_cast<zelbaros::Status>(whole(field(p, w, "status"), at(w, "status"), 0, 3));
  r.search = static_cast<zelbaros::Search>(whole(field(p, w, "search"), at(w, "search"), 0, 1));
  const json& s = field(p, w, "stop");
  const std::string ws = at(w, "stop");
  r.stop.kind = static_cast<zelbaros::StopKind>(
      whole(field(s, ws, "kind"), at(ws, "kind"), 0,
            static_cast<std::uint64_t>(zelbaros::StopKind::NotFinite)));
  r.stop.support = static_cast<int>(whole(field(s, ws, "support"), at(ws, "support"), 0, supports));
  r.stop.message = text(field(s, ws, "message"), at(ws, "message"));
  r.stop.residual = exact(field(s, ws, "residual"), at(ws, "residual"));
  if (const json& last = field(p, w, "last_pass"); !last.is_null()) {
    r.passes.resize(1);
    r.passes[0].ITERG = static_cast<int>(whole(last, at(w, "last_pass"), 0, INT_MAX));
  }
  // A finished point has one bearing per support of the case, a stopped one none.
  const std::string wb = at(w, "bearings");
  const json& list = array(field(p, w, "bearings"), wb, kMaxItems);
  const std::size_t want = r.status == zelbaros::Status::Finished ? supports : 0;
  if (list.size() != want)
    throw BadField{"field '" + wb + "': " + std::to_string(list.size()) + " bearings for " +
                   (want == 0 ? "a point that did not finish"
                              : "the case's " + std::to_string(supports) + " supports")};
  for (std::size_t i = 0; i < list.size(); ++i)
    read_bearing(list[i], at(wb, i), r.bearings.emplace_back());
  const json& n = field(p, w, "counters");
  const std::string wn = at(w, "counters");
  r.counters.sweeps = static_cast<long long>(whole(field(n, wn, "sweeps"), at(wn, "sweeps"), 0, LLONG_MAX));
  r.counters.node_updates =
      static_cast<long long>(whole(field(n, wn, "node_updates"), at(wn, "node_updates"), 0, LLONG_MAX));
  r.counters.evaluations =
      static_cast<long long>(whole(field(n, wn, "evaluations"), at(wn, "evaluations"), 0, LLONG_MAX));
}

}  // namespace

std::string read_part(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                      std::size_t supports, std::vector<study::SweepPoint>& points) {
  points.clear();
  json j;
  if (std::string e = open(file, m, task, j); !e.empty()) return e;
  const Share share = task_share(m, task);
  try {
    const json& list = array(field(j, "", "points"), "points", kMaxItems);
    if (list.size() != share.last - share.first)
      return "the part " + file.string() + " holds " + std::to_string(list.size()) +
             " points instead of " + std::to_string(share.last - share.first);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string w = at("points", k);
      study::SweepPoint& pt = points.emplace_back();
      pt.OBR = exact(field(list[k], w, "speed_rpm"), at(w, "speed_rpm"));
      if (pt.OBR != m.speeds[share.first + k]) {
        points.clear();
        return "the part " + file.string() + " holds another speed than the manifest";
      }
      read_point(list[k], w, supports, pt);
    }
  } catch (const BadField& e) {
    points.clear();
    return "the part " + file.string() + " is damaged: " + e.what;
  } catch (const json::exception& e) {
    points.clear();
    return "the part " + file.string() + " is damaged: " + e.what();
  }
  return {};
}

std::string read_part(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                      std::vector<study::BatchCase>& cases) {
  cases.clear();
  json j;
  if (std::string e = open(file, m, task, j); !e.empty()) return e;
  const Share share = task_share(m, task);
  try {
    const json& list = array(field(j, "", "cases"), "cases", kMaxItems);
    if (list.size() != share.last - share.first)
      return "the part " + file.string() + " holds " + std::to_string(list.size()) +
             " cases instead of " + std::to_string(share.last - share.first);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const json& c = list[k];
      const std::string w = at("cases", k);
      study::BatchCase& bc = cases.emplace_back();
      bc.dir = text(field(c, w, "path"), at(w, "path"));
      if (bc.dir != m.cases[share.first + k]) {
        cases.clear();
        return "the part " + file.string() + " holds another case than the manifest";
      }
      bc.NAZWA = text(field(c, w, "NAZWA"), at(w, "NAZWA"));
      bc.status = static_cast<zelbaros::Status>(whole(field(c, w, "status"), at(w, "status"), 0, 3));
      bc.passes = static_cast<int>(whole(field(c, w, "passes"), at(w, "passes"), 0, INT_MAX));
      bc.seconds = finite(field(c, w, "seconds"), at(w, "seconds"), 0.0, kMaxSeconds);
      bc.message = text(field(c, w, "message"), at(w, "message"));
      bc.log = text(field(c, w, "log"), at(w, "log"));
    }
  } catch (const BadField& e) {
    cases.clear();
    return "the part " + file.string() + " is damaged: " + e.what;
  } catch (const json::exception& e) {
    cases.clear();
    return "the part " + file.string() + " is damaged: " + e.what();
  }
  return {};
}

}  // namespace zelbaros::cluster
