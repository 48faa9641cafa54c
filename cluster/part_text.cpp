// part_text: one task's results as its part file: JSON, every double exactly.
#include <cmath>

#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

namespace {

using nlohmann::ordered_json;

// A finite double as a JSON number (nlohmann writes the shortest text that
// reads back as the same double); the others as strings, keeping the sign.
ordered_json exact(double v) {
  // Finite values go out as JSON numbers; what remains is NaN or an infinity, written as "nan" or
  // "inf" with a leading "-" when the sign bit is set, so -infinity becomes "-inf", which
  // read_part's exact turns back into the same value.
  if (std::isfinite(v)) return v;
  const char* sign = std::signbit(v) ? "-" : "";
  return std::string(sign) + (std::isnan(v) ? "nan" : "inf");
}

// Writes the four coefficients of K or B in order; read_part refuses any array whose length is not
// four.
ordered_json exact(const std::array<double, 4>& a) {
  ordered_json j = ordered_json::array();
  for (double v : a) j.push_back(exact(v));
  return j;
}

// These header fields are what read_part's open compares against the manifest and task index;
// ordered_json keeps insertion order, so they lead the file.
ordered_json head(const Manifest& m, std::size_t task) {
  ordered_json j;
  j["program"] = "zelbaros";
  j["kind"] = m.kind;
  j["id"] = m.id;
  j["task"] = task;
  return j;
}

// Indent of one space; with ensure_ascii off, text is written as UTF-8, and the replace handler
// turns invalid UTF-8 in messages or paths into the replacement character instead of throwing; the
// file ends with a newline.
std::string text(const ordered_json& j) {
  return j.dump(1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

// The points must be this task's share in manifest order, because read_part checks their count and
// each speed against m.speeds from share.first on.
std::string part_text(const Manifest& m, std::size_t task,
                      const std::vector<study::SweepPoint>& points) {
  ordered_json j = head(m, task);
  ordered_json list = ordered_json::array();
  for (const study::SweepPoint& pt : points) {
    const zelbaros::RunResult& r = pt.result;
    ordered_json p;
    p["speed_rpm"] = exact(pt.OBR);
    p["seconds"] = exact(pt.seconds);
    p["start_rpm"] = exact(pt.start_OBR);
    // Enums are stored as their integer values; read_part accepts only status 0 to 2.
    p["status"] = static_cast<int>(r.status);
    p["search"] = static_cast<int>(r.search);
    p["stop"] = {{"kind", static_cast<int>(r.stop.kind)},
                 {"support", r.stop.support},
                 {"message", r.stop.message},
                 {"residual", exact(r.stop.residual)}};
    // The tables read only the number of the last map block.
    p["last_pass"] = r.passes.empty() ? ordered_json(nullptr) : ordered_json(r.passes.back().ITERG);
    ordered_json bearings = ordered_json::array();
    for (const zelbaros::BearingResult& b : r.bearings) {
      const zelbaros::Characteristics& c = b.chi;
      // The chi values sit in their own nested object, so EPS and GAM appear at two levels of each
      // bearing with separate values.
      bearings.push_back({{"EPS", exact(b.EPS)}, {"GAM", exact(b.GAM)},
                          {"x", exact(b.x)}, {"y", exact(b.y)},
                          {"WX", exact(b.WX)}, {"WY", exact(b.WY)},
                          {"residual", exact(b.residual)},
                          {"K", exact(b.K)}, {"B", exact(b.B)},
                          {"chi", {{"EPS", exact(c.EPS)}, {"GAM", exact(c.GAM)},
                                   {"FI", exact(c.FI)}, {"GM", exact(c.GM)},
                                   {"QC", exact(c.QC)}, {"PMAX", exact(c.PMAX)},
                                   {"HMIN", exact(c.HMIN)}}}});
    }
    p["bearings"] = std::move(bearings);
    p["counters"] = {{"sweeps", r.counters.sweeps},
                     {"node_updates", r.counters.node_updates},
                     {"evaluations", r.counters.evaluations}};
    list.push_back(std::move(p));
  }
  j["points"] = std::move(list);
  return text(j);
}

// Batch cases keep their order too, since read_part compares each path with m.cases at the same
// index; paths are written as plain strings.
std::string part_text(const Manifest& m, std::size_t task,
                      const std::vector<study::BatchCase>& cases) {
  ordered_json j = head(m, task);
  ordered_json list = ordered_json::array();
  for (const study::BatchCase& c : cases)
    list.push_back({{"path", c.dir.string()}, {"NAZWA", c.NAZWA},
                    {"status", static_cast<int>(c.status)}, {"passes", c.passes},
                    {"seconds", exact(c.seconds)}, {"message", c.message},
                    {"log", c.log.string()}});
  j["cases"] = std::move(list);
  return text(j);
}

}  // namespace zelbaros::cluster
