// The tables of a sweep: the CSV for rotordynamic codes, its JSON with frame and
// units, the page, and the three written together.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/output.hpp"

namespace zelbaros::study {

// sweep_csv: the sweep table, one row per speed and support, for rotordynamic codes.
std::string sweep_csv(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  std::ostringstream out;
  out << "speed_rpm,speed_rad_s,support,node,outcome,eccentricity_ratio,attitude_deg,x_m,y_m,"
         "load_x_N,load_y_N,friction_power_W,flow_m3_per_s,peak_pressure_Pa,min_film_m,"
         "kxx,kxy,kyx,kyy,cxx,cxy,cyx,cyy,frequency,housing_kxx,housing_kxy,housing_kyx,"
         "housing_kyy,housing_cxx,housing_cxy,housing_cyx,housing_cyy,message\n";
  for (const SweepPoint& pt : points) {
    const double w = angular_speed(pt.OBR);
    const bool finished = pt.result.status == zelbaros::Status::Finished;
    for (std::size_t s = 0; s < data.supports.size(); ++s) {
      out << number_text(pt.OBR) << ',' << number_text(w) << ',' << s + 1 << ','
          << data.supports[s].NWP << ',' << zelbaros::status_name(pt.result.status);
      if (finished && s < pt.result.bearings.size()) {
        const zelbaros::BearingResult& b = pt.result.bearings[s];
        const Coefficients c = coefficients(b);
        for (double v : {b.EPS, attitude_deg(b.chi.GAM), b.x, b.y, b.WX, b.WY,
                         b.chi.GM * 1000.0, b.chi.QC, b.chi.PMAX, b.chi.HMIN, c.kxx, c.kxy,
                         c.kyx, c.kyy, c.cxx, c.cxy, c.cyx, c.cyy, w})
          out << ',' << number_text(v);
        // The support structure: only where it deflects (IGAF = 2); empty for a rigid one.
        const Coefficients h = housing_coefficients(data.supports[s]);
        for (double v : {h.kxx, h.kxy, h.kyx, h.kyy, h.cxx, h.cxy, h.cyx, h.cyy}) {
          out << ',';
          if (data.IGAF == 2) out << number_text(v);
        }
        out << ",\n";
      } else {
        for (int k = 0; k < 27; ++k) out << ',';
        out << ',' << csv_quoted(pt.result.stop.message) << '\n';
      }
    }
  }
  return std::move(out).str();
}

// sweep_json: the sweep table as JSON, with the frame and units written in.
//
// The conventions of the program's other JSON: numbers as the shortest text
// that reads back as the computed double (a non-finite one as null), field
// names ending in their unit, supports and nodes numbered from 1, x
// horizontal and y vertical upward. The program and each point's outcome are
// the pieces of the result file (report::program_json, outcome_json in brief);
// the per-support fields carry the names of the CSV columns.
std::string sweep_json(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  using nlohmann::ordered_json;
  ordered_json doc;
  doc["program"] = report::program_json();
  doc["case"] = {{"NAZWA", data.NAZWA}};
  doc["frame"] =
      "force on the journal F = -K x - C xdot; x horizontal, y vertical upward; the shaft "
      "turns from x towards y (counter-clockwise seen with x to the right and y up); journal "
      "centre measured from the bearing centre; angles from x towards y";
  doc["units"] = {{"kxx kxy kyx kyy", "N/m"}, {"cxx cxy cyx cyy", "N s/m"},
                  {"frequency", "rad/s"}};
  if (data.IGAF == 2) {
    doc["units"]["housing_kxx housing_kxy housing_kyx housing_kyy"] = "N/m";
    doc["units"]["housing_cxx housing_cxy housing_cyx housing_cyy"] = "N s/m";
    doc["support_structure"] =
        "force of the structure on the housing F = -K u - C udot (u: the housing's "
        "displacement); in series with the film: journal - film - housing - structure - ground";
  } else {
    doc["support_structure"] = "rigid";
  }
  zelbaros::Search search = zelbaros::Search::Standard;
  for (const SweepPoint& pt : points)
    if (pt.result.search == zelbaros::Search::Newton) search = zelbaros::Search::Newton;
  doc["search"] = report::search_name(search);
  ordered_json list = ordered_json::array();
  for (const SweepPoint& pt : points) {
    const zelbaros::RunResult& r = pt.result;
    ordered_json p;
    p["speed_rpm"] = pt.OBR;
    p["speed_rad_s"] = angular_speed(pt.OBR);
    if (pt.start_OBR > 0.0) p["started_from_rpm"] = pt.start_OBR;
    p["outcome"] = report::outcome_json(r, report::OutcomeDetail::Brief);
    p["passes"] = r.passes.empty() ? 0 : r.passes.back().ITERG;
    ordered_json sup = ordered_json::array();
    if (r.status == zelbaros::Status::Finished) {
      // One entry per support of the case, whatever the results hold.
      for (std::size_t s = 0; s < r.bearings.size() && s < data.supports.size(); ++s) {
        const zelbaros::BearingResult& b = r.bearings[s];
        const Coefficients c = coefficients(b);
        ordered_json row = {{"support", s + 1},
                            {"node", data.supports[s].NWP},
                            {"eccentricity_ratio", b.EPS},
                            {"attitude_deg", attitude_deg(b.chi.GAM)},
                            {"x_m", b.x},
                            {"y_m", b.y},
                            {"load_x_N", b.WX},
                            {"load_y_N", b.WY},
                            {"friction_power_W", b.chi.GM * 1000.0},
                            {"flow_m3_per_s", b.chi.QC},
                            {"peak_pressure_Pa", b.chi.PMAX},
                            {"min_film_m", b.chi.HMIN},
                            {"kxx", c.kxx}, {"kxy", c.kxy}, {"kyx", c.kyx}, {"kyy", c.kyy},
                            {"cxx", c.cxx}, {"cxy", c.cxy}, {"cyx", c.cyx}, {"cyy", c.cyy},
                            {"frequency", angular_speed(pt.OBR)}};
        if (data.IGAF == 2) {
          const Coefficients h = housing_coefficients(data.supports[s]);
          row.update({{"housing_kxx", h.kxx}, {"housing_kxy", h.kxy}, {"housing_kyx", h.kyx},
                      {"housing_kyy", h.kyy}, {"housing_cxx", h.cxx}, {"housing_cxy", h.cxy},
                      {"housing_cyx", h.cyx}, {"housing_cyy", h.cyy}});
        }
        sup.push_back(std::move(row));
      }
    }
    p["supports"] = std::move(sup);
    list.push_back(std::move(p));
  }
  doc["points"] = std::move(list);
  return doc.dump(1, ' ', false, ordered_json::error_handler_t::replace) + '\n';
}

// sweep_html: a self-contained page of the sweep: per support the coefficients, the
// journal's position and locus, film, friction, flow and load against speed; stopped speeds
// marked as gaps.
std::string sweep_html(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  // The points in increasing speed; a stopped point is a gap in every line.
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points[a].OBR < points[b].OBR; });
  std::vector<double> x;
  for (std::size_t i : order) x.push_back(points[i].OBR);

  std::size_t stopped = 0;
  for (const SweepPoint& p : points)
    if (p.result.status != zelbaros::Status::Finished) ++stopped;

  std::string o =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Speed sweep " +
      report::html_escape(data.NAZWA) +
      "</title>\n<style>\n"
      "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
      "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.6em}\n"
      ".row{display:flex;flex-wrap:wrap;gap:12px}\n"
      "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 8px;text-align:left}\n"
      "p.note{color:#555;max-width:60em}p.stopped{background:#fdecea;border:1px solid #f5a9a3;padding:6px 10px;max-width:60em}\n"
      "</style>\n</head>\n<body>\n";
  o += "<h1>Speed sweep of case " + report::html_escape(data.NAZWA) + "</h1>\n";
  o += "<p>" + std::to_string(points.size()) + " speeds from " +
       (x.empty() ? std::string("-") : number_text(x.front())) + " to " +
       (x.empty() ? std::string("-") : number_text(x.back())) + " rev/min; " +
       std::to_string(points.size() - stopped) + " finished, " + std::to_string(stopped) +
       " stopped.</p>\n";
  if (stopped > 0) {
    o += "<p class=\"stopped\"><b>Stopped at " + report::html_escape(stopped_speeds(points)) +
         " rev/min</b> (a ... b: every speed of the sweep from a to b): no results there; every "
         "chart leaves a gap, shaded, with a cross on "
         "the speed axis. Values between two finished speeds across a gap are not known: do not "
         "interpolate across it (messages below).</p>\n";
  }
  o += "<p class=\"note\">Coefficients for the force on the journal F = &minus;K&middot;x "
       "&minus; C&middot;&#7819;, x horizontal, y vertical upward, the shaft turning from x "
       "towards y (the tables NAZWA.sweep.csv and .json hold the same values). Load: the load "
       "on the bearing, which the film carries; attitude: the direction of the journal centre "
       "from the bearing centre, brought into 0..360&deg;.</p>\n";

  const double nan = std::nan("");
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    const zelbaros::BearingData& bd = data.supports[s].bearing;
    std::vector<Series> k = {{"kxx", {}}, {"kxy", {}}, {"kyx", {}}, {"kyy", {}}};
    std::vector<Series> c = {{"cxx", {}}, {"cxy", {}}, {"cyx", {}}, {"cyy", {}}};
    std::vector<Series> e = {{"eccentricity ratio", {}}}, a = {{"attitude", {}}},
                        h = {{"minimum film", {}}}, f = {{"friction power", {}}},
                        q = {{"oil flow", {}}}, w = {{"|W|", {}}, {"WX", {}}, {"WY", {}}};
    std::vector<double> lx, ly;  // journal centre / C
    for (std::size_t i : order) {
      const SweepPoint& p = points[i];
      const bool ok = p.result.status == zelbaros::Status::Finished && s < p.result.bearings.size();
      const zelbaros::BearingResult b = ok ? p.result.bearings[s] : zelbaros::BearingResult{};
      Coefficients cq;
      if (ok) cq = coefficients(b);
      const double kv[] = {cq.kxx, cq.kxy, cq.kyx, cq.kyy}, cv[] = {cq.cxx, cq.cxy, cq.cyx, cq.cyy};
      for (int j = 0; j < 4; ++j) {
        k[j].y.push_back(ok ? kv[j] : nan);
        c[j].y.push_back(ok ? cv[j] : nan);
      }
      const double att = attitude_deg(b.chi.GAM);
      e[0].y.push_back(ok ? b.EPS : nan);
      a[0].y.push_back(ok ? att : nan);
      h[0].y.push_back(ok ? b.chi.HMIN * 1e6 : nan);
      f[0].y.push_back(ok ? b.chi.GM * 1e3 : nan);
      q[0].y.push_back(ok ? b.chi.QC * 6e4 : nan);
      w[0].y.push_back(ok ? std::hypot(b.WX, b.WY) : nan);
      w[1].y.push_back(ok ? b.WX : nan);
      w[2].y.push_back(ok ? b.WY : nan);
      lx.push_back(ok ? b.x / bd.C : nan);
      ly.push_back(ok ? b.y / bd.C : nan);
    }
    const std::string n = std::to_string(s + 1), v = "speed [rev/min]";
    o += "<h2>Support " + n + " (node " + std::to_string(data.supports[s].NWP) + ")</h2>\n";
    o += "<div class=\"row\">\n";
    o += svg_chart("Stiffness, support " + n, v, "K [N/m]", x, k);
    o += svg_chart("Damping, support " + n, v, "C [N s/m]", x, c);
    o += svg_chart("Eccentricity, support " + n, v, "eccentricity ratio", x, e);
    o += svg_chart("Attitude, support " + n, v, "attitude angle [deg], from x towards y", x, a);
    o += svg_locus("Journal-centre locus, support " + n, x, lx, ly);
    o += svg_chart("Minimum film, support " + n, v, "minimum film [um]", x, h,
                   {{"HLIM " + number_text(bd.HLIM * 1e6) + " um", bd.HLIM * 1e6}});
    o += svg_chart("Friction power, support " + n, v, "friction power [W]", x, f);
    o += svg_chart("Oil flow, support " + n, v, "oil flow [l/min]", x, q);
    o += svg_chart("Load on the bearing, support " + n, v, "load [N]", x, w);
    o += "</div>\n";
  }
  if (stopped > 0) {
    o += "<h2>Stopped points</h2>\n<table>\n<tr><th>speed [rev/min]</th><th>message</th></tr>\n";
    for (std::size_t i : order)
      if (points[i].result.status != zelbaros::Status::Finished)
        o += "<tr><td>" + number_text(points[i].OBR) + "</td><td>" +
             report::html_escape(points[i].result.stop.message) + "</td></tr>\n";
    o += "</table>\n";
  }
  o += "</body>\n</html>\n";
  return o;
}

// write_sweep_tables: the sweep's table, JSON and page, replaced together.
std::string write_sweep_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                               const std::vector<SweepPoint>& points) {
  output::remove_stale(wyn);
  const std::string csv = sweep_csv(data, points), json = sweep_json(data, points),
                    html = sweep_html(data, points);
  return output::write_together({{wyn / (data.NAZWA + ".sweep.csv"), csv},
                                 {wyn / (data.NAZWA + ".sweep.json"), json},
                                 {wyn / (data.NAZWA + ".sweep.html"), html}});
}

}  // namespace zelbaros::study
