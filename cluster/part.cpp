// A task's part file: its results written as JSON with every double exact (the
// pieces of a run as the result file writes them, enums by name), and read
// back checked against the manifest.
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"
#include "cluster/json_fields.hpp"
#include "report/report.hpp"

namespace zelbaros::cluster {

// part_text: one task's results as its part file: JSON, every double exactly.
namespace {

using nlohmann::ordered_json;

// A part holds each run's outcome, bearings and counters as the result file
// does (report::outcome_json, bearing_json, counters_json); a change of those
// pieces is a new format of the part.
static_assert(report::kSchemaVersion == 2, "the pieces of a run changed: give parts a new format");

ordered_json head(const Manifest& m, std::size_t task) {
  ordered_json j;
  j["program"] = "zelbaros";
  j["format"] = kPartFormat;
  j["kind"] = m.kind;
  j["id"] = m.id;
  j["task"] = task;
  return j;
}

// The whole part as text: every double as the shortest text that reads back
// as the same double (nlohmann's), a non-finite one spelt as text.
std::string part_json_text(ordered_json& j) {
  report::spell_non_finite(j);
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
    p["speed_rpm"] = pt.OBR;
    p["seconds"] = pt.seconds;
    p["start_rpm"] = pt.start_OBR;
    p["search"] = report::search_name(r.search);
    p["outcome"] = report::outcome_json(r, report::OutcomeDetail::Brief);
    // The residual of a Newton search where it stopped, which no table shows.
    if (ordered_json& stop = p["outcome"]["stop"]; !stop.is_null()) stop["residual"] = r.stop.residual;
    // The tables read only the number of the last map block.
    p["last_pass"] = r.passes.empty() ? ordered_json(nullptr) : ordered_json(r.passes.back().ITERG);
    ordered_json bearings = ordered_json::array();
    for (std::size_t s = 0; s < r.bearings.size(); ++s)
      bearings.push_back(report::bearing_json(static_cast<int>(s) + 1, r.bearings[s]));
    p["bearings"] = std::move(bearings);
    p["counters"] = report::counters_json(r.counters);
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
                    {"status", zelbaros::status_name(c.status)}, {"passes", c.passes},
                    {"seconds", c.seconds}, {"message", c.message},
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

// The four coefficients of the object `name`, under the names `names`.
void values(const json& obj, const std::string& where, const char* name,
            const std::array<const char*, 4>& names, std::array<double, 4>& a) {
  const json& c = field(obj, where, name);
  const std::string w = at(where, name);
  for (std::size_t i = 0; i < 4; ++i) a[i] = value(c, w, names[i]);
}

// A name of an enum (a status, a stop kind, a search), as the value it names.
template <class E>
E named(const json& v, const std::string& where, const char* what,
        bool (*lookup)(std::string_view, E&)) {
  E e{};
  if (!lookup(text(v, where), e)) {
    std::string shown = v.get<std::string>();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw BadField{"field '" + where + "': the name of " + what + " expected, not '" + shown + "'"};
  }
  return e;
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
  // A part of another format is never read as this one: the first format
  // (without the field) wrote statuses and stop kinds as their numbers in the
  // enums, which need not name the same kinds in another version.
  const auto format = j.find("format");
  const std::uint64_t want = kPartFormat;
  if (format == j.end() || !format->is_number_unsigned() || format->get<std::uint64_t>() != want) {
    const std::string was = format == j.end()                ? "1"
                            : format->is_number_unsigned() ? format->dump()
                                                           : "unknown";
    return "the part " + file.string() + " was written by another version of zelbaros (part format " +
           was + ", this version reads " + std::to_string(kPartFormat) + "): run its task again";
  }
  return {};
}

// A bearing as the result file writes it (report::bearing_json). The bearing
// element's K and C beside the .GAB values are formed from them again by the
// tables, and so not read; a study keeps no pressure fields.
void read_bearing(const json& b, const std::string& w, std::size_t support,
                  zelbaros::BearingResult& br) {
  whole(field(b, w, "support"), at(w, "support"), support, support);
  br.EPS = value(b, w, "EPS");
  br.GAM = value(b, w, "GAM_rad");
  br.x = value(b, w, "x_m");
  br.y = value(b, w, "y_m");
  br.WX = value(b, w, "WX_N");
  br.WY = value(b, w, "WY_N");
  br.residual = exact(field(b, w, "residual_N"), at(w, "residual_N"));
  values(b, w, "GAM_N_per_m", {"GAM11", "GAM12", "GAM21", "GAM22"}, br.K);
  values(b, w, "BETA_N_s_per_m", {"BETA11", "BETA12", "BETA21", "BETA22"}, br.B);
  const json& c = field(b, w, "characteristics");
  const std::string wc = at(w, "characteristics");
  br.chi.EPS = value(c, wc, "EPS");
  br.chi.GAM = value(c, wc, "GAM_deg");
  br.chi.FI = value(c, wc, "FI_deg");
  br.chi.GM = value(c, wc, "GM_kW");
  br.chi.QC = value(c, wc, "QC_m3_per_s");
  br.chi.PMAX = value(c, wc, "PMAX_Pa");
  br.chi.HMIN = value(c, wc, "HMIN_m");
  array(field(b, w, "segments"), at(w, "segments"), 0);
  // The heat balance of a study at the running temperature (report::thermal_json);
  // a part of a study without it has null, or (written before it) nothing.
  if (b.contains("thermal") && !b["thermal"].is_null()) {
    const json& t = b["thermal"];
    const std::string wt = at(w, "thermal");
    zelbaros::BearingThermal& h = br.thermal.emplace();
    h.T_in = value(t, wt, "T_in_C");
    h.T_out = value(t, wt, "T_out_C");
    h.T_eff = value(t, wt, "T_eff_C");
    h.delta_T = value(t, wt, "delta_T_K");
    h.viscosity = value(t, wt, "viscosity_Pa_s");
    h.inflow = value(t, wt, "inflow_m3_per_s");
    h.side_flow = value(t, wt, "side_flow_m3_per_s");
    h.supply_flow = value(t, wt, "supply_flow_m3_per_s");
    h.friction = value(t, wt, "friction_W");
    h.passes = static_cast<int>(whole(field(t, wt, "passes"), at(wt, "passes"), 1, INT_MAX));
  }
}

void read_point(const json& p, const std::string& w, std::size_t supports, study::SweepPoint& pt) {
  pt.seconds = finite(field(p, w, "seconds"), at(w, "seconds"), 0.0, kMaxSeconds);
  // Written by a continued sweep: the speed whose positions the point started from.
  if (p.contains("start_rpm"))
    pt.start_OBR = finite(p["start_rpm"], at(w, "start_rpm"), 0.0, kMaxSpeed);
  zelbaros::RunResult& r = pt.result;
  r.search = named(field(p, w, "search"), at(w, "search"), "a search", &report::search_named);
  // The outcome as the result file writes it, in brief: a stop exactly when
  // the run did not finish.
  const json& o = field(p, w, "outcome");
  const std::string wo = at(w, "outcome");
  r.status = named(field(o, wo, "status"), at(wo, "status"), "a status", &report::status_named);
  whole(field(o, wo, "exit_status"), at(wo, "exit_status"),
        static_cast<std::uint64_t>(zelbaros::exit_status(r.status)),
        static_cast<std::uint64_t>(zelbaros::exit_status(r.status)));
  const json& s = field(o, wo, "stop");
  const std::string ws = at(wo, "stop");
  if (r.status == zelbaros::Status::Finished) {
    if (!s.is_null()) throw BadField{"field '" + ws + "': null expected for a finished point"};
  } else {
    r.stop.kind = named(field(s, ws, "kind"), at(ws, "kind"), "a stop kind",
                        &report::stop_kind_named);
    r.stop.support =
        static_cast<int>(whole(field(s, ws, "support"), at(ws, "support"), 0, supports));
    r.stop.message = shown_text(field(s, ws, "message"), at(ws, "message"));
    r.stop.residual = exact(field(s, ws, "residual"), at(ws, "residual"));
  }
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
    read_bearing(list[i], at(wb, i), i + 1, r.bearings.emplace_back());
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
      bc.NAZWA = shown_text(field(c, w, "NAZWA"), at(w, "NAZWA"));
      bc.status = named(field(c, w, "status"), at(w, "status"), "a status", &report::status_named);
      bc.passes = static_cast<int>(whole(field(c, w, "passes"), at(w, "passes"), 0, INT_MAX));
      bc.seconds = finite(field(c, w, "seconds"), at(w, "seconds"), 0.0, kMaxSeconds);
      bc.message = shown_text(field(c, w, "message"), at(w, "message"));
      bc.log = shown_text(field(c, w, "log"), at(w, "log"));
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
