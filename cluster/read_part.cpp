// read_part: a task's part file back into sweep points or batch cases, checked against the manifest.
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"

namespace cluster {

namespace {

using nlohmann::json;

// The inverse of part_text's exact: numbers are taken as they are, strings may be "nan" or "inf"
// with an optional "-". For example "-inf" sets minus, leaves "inf", and returns -HUGE_VAL. Any
// other string throws runtime_error, and a value of another JSON type throws a json exception;
// both are caught by the callers' std::exception handlers.
double exact(const json& j) {
  if (j.is_number()) return j.get<double>();
  const std::string s = j.get<std::string>();
  const bool minus = !s.empty() && s[0] == '-';
  const std::string v = minus ? s.substr(1) : s;
  double d = 0.0;
  if (v == "nan") d = std::nan("");
  else if (v == "inf") d = HUGE_VAL;
  else throw std::runtime_error("'" + s + "' is not a number");
  return minus ? -d : d;
}

// Exactly four elements, each decoded by the scalar exact, or it throws.
void exact(const json& j, std::array<double, 4>& a) {
  if (j.size() != 4) throw std::runtime_error("four coefficients expected");
  for (std::size_t i = 0; i < 4; ++i) a[i] = exact(j[i]);
}

// The part's file, parsed, when it belongs to this task of this job.
std::string open(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                 json& j) {
  // "no part" means the file could not be opened; a parse error is reported as damage, and a
  // header that does not match kind, id and task is reported as another job's part.
  std::ifstream in(file, std::ios::binary);
  if (!in) return "no part";
  try {
    j = json::parse(in);
  } catch (const json::exception& e) {
    return "the part " + file.string() + " is damaged: " + e.what();
  }
  if (!j.is_object() || j.value("program", "") != "zelbaros" || j.value("kind", "") != m.kind ||
      j.value("id", "") != m.id || j.value("task", static_cast<std::size_t>(-1)) != task)
    return "the part " + file.string() + " belongs to another job or task";
  return {};
}

}  // namespace

// On success points holds exactly the task's share in manifest order; an exception clears it,
// while the early returns inside the try may leave points read so far.
std::string read_part(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                      std::vector<study::SweepPoint>& points) {
  json j;
  if (std::string e = open(file, m, task, j); !e.empty()) return e;
  const Share share = task_share(m, task);
  points.clear();
  try {
    const json& list = j.at("points");
    // A share from 8 to 12 needs exactly 4 points.
    if (list.size() != share.last - share.first)
      return "the part " + file.string() + " holds " + std::to_string(list.size()) +
             " points instead of " + std::to_string(share.last - share.first);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const json& p = list[k];
      study::SweepPoint pt;
      pt.OBR = exact(p.at("speed_rpm"));
      // Exact equality holds for a part written by part_text, because it writes the shortest text
      // that reads back as the same double.
      if (pt.OBR != m.speeds[share.first + k])
        return "the part " + file.string() + " holds another speed than the manifest";
      pt.seconds = exact(p.at("seconds"));
      // Optional: when absent, start_OBR keeps its default.
      if (p.contains("start_rpm")) pt.start_OBR = exact(p.at("start_rpm"));
      zelbaros::RunResult& r = pt.result;
      const int status = p.at("status").get<int>();
      // Only status is range-checked; search and stop kind are cast as they stand.
      if (status < 0 || status > 2) throw std::runtime_error("unknown status");
      r.status = static_cast<zelbaros::Status>(status);
      r.search = static_cast<zelbaros::Search>(p.at("search").get<int>());
      const json& s = p.at("stop");
      r.stop.kind = static_cast<zelbaros::StopKind>(s.at("kind").get<int>());
      r.stop.support = s.at("support").get<int>();
      r.stop.message = s.at("message").get<std::string>();
      r.stop.residual = exact(s.at("residual"));
      // Only the last pass's ITERG is stored, so it comes back as a single pass.
      if (!p.at("last_pass").is_null()) {
        r.passes.resize(1);
        r.passes[0].ITERG = p.at("last_pass").get<int>();
      }
      for (const json& b : p.at("bearings")) {
        zelbaros::BearingResult br;
        br.EPS = exact(b.at("EPS"));
        br.GAM = exact(b.at("GAM"));
        br.x = exact(b.at("x"));
        br.y = exact(b.at("y"));
        br.WX = exact(b.at("WX"));
        br.WY = exact(b.at("WY"));
        br.residual = exact(b.at("residual"));
        // K and B go through the four-element overload.
        exact(b.at("K"), br.K);
        exact(b.at("B"), br.B);
        const json& c = b.at("chi");
        br.chi.EPS = exact(c.at("EPS"));
        br.chi.GAM = exact(c.at("GAM"));
        br.chi.FI = exact(c.at("FI"));
        br.chi.GM = exact(c.at("GM"));
        br.chi.QC = exact(c.at("QC"));
        br.chi.PMAX = exact(c.at("PMAX"));
        br.chi.HMIN = exact(c.at("HMIN"));
        r.bearings.push_back(std::move(br));
      }
      const json& n = p.at("counters");
      r.counters.sweeps = n.at("sweeps").get<long long>();
      r.counters.node_updates = n.at("node_updates").get<long long>();
      r.counters.evaluations = n.at("evaluations").get<long long>();
      points.push_back(std::move(pt));
    }
  } catch (const std::exception& e) {
    // Discards the points read before the failure, so the caller gets either the whole part or
    // nothing.
    points.clear();
    return "the part " + file.string() + " is damaged: " + e.what();
  }
  return {};
}

// Same checks as the sweep reader, with each case path compared to m.cases at the same index
// instead of a speed.
std::string read_part(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                      std::vector<study::BatchCase>& cases) {
  json j;
  if (std::string e = open(file, m, task, j); !e.empty()) return e;
  const Share share = task_share(m, task);
  cases.clear();
  try {
    const json& list = j.at("cases");
    if (list.size() != share.last - share.first)
      return "the part " + file.string() + " holds " + std::to_string(list.size()) +
             " cases instead of " + std::to_string(share.last - share.first);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const json& c = list[k];
      study::BatchCase bc;
      bc.dir = c.at("path").get<std::string>();
      if (bc.dir != m.cases[share.first + k])
        return "the part " + file.string() + " holds another case than the manifest";
      bc.NAZWA = c.at("NAZWA").get<std::string>();
      const int status = c.at("status").get<int>();
      if (status < 0 || status > 2) throw std::runtime_error("unknown status");
      bc.status = static_cast<zelbaros::Status>(status);
      bc.passes = c.at("passes").get<int>();
      bc.seconds = exact(c.at("seconds"));
      bc.message = c.at("message").get<std::string>();
      bc.log = c.at("log").get<std::string>();
      cases.push_back(std::move(bc));
    }
  } catch (const std::exception& e) {
    cases.clear();
    return "the part " + file.string() + " is damaged: " + e.what();
  }
  return {};
}

}  // namespace cluster
