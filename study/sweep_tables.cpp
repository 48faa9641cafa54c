// The tables of a sweep: the CSV for rotordynamic codes, its JSON with frame and
// units, the page, and the three written together.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "report/page.hpp"
#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/output.hpp"
#include "zelbaros/version.hpp"

namespace zelbaros::study {

namespace {

// A sweep at the running temperature: some point carries heat balances.
bool thermal_sweep(const std::vector<SweepPoint>& points) {
  for (const SweepPoint& pt : points)
    for (const zelbaros::BearingResult& b : pt.result.bearings)
      if (b.thermal.has_value()) return true;
  return false;
}

}  // namespace

// sweep_csv: the sweep table, one row per speed and support, for rotordynamic codes.
// At the running temperature each row also has the bearing's effective and
// outlet temperatures, viscosity and supply flow before the message.
std::string sweep_csv(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  const bool thermal = thermal_sweep(points);
  std::ostringstream out;
  out << "speed_rpm,speed_rad_s,support,node,outcome,eccentricity_ratio,attitude_deg,x_m,y_m,"
         "load_x_N,load_y_N,friction_power_W,flow_m3_per_s,peak_pressure_Pa,min_film_m,"
         "kxx,kxy,kyx,kyy,cxx,cxy,cyx,cyy,frequency,housing_kxx,housing_kxy,housing_kyx,"
         "housing_kyy,housing_cxx,housing_cxy,housing_cyx,housing_cyy,";
  if (thermal) out << "T_eff_C,T_out_C,viscosity_Pa_s,supply_flow_m3_per_s,";
  out << "message\n";
  for (const SweepPoint& pt : points) {
    const double w = angular_speed(pt.OBR);
    const bool finished = pt.result.status == zelbaros::Status::Finished;
    for (std::size_t s = 0; s < data.supports.size(); ++s) {
      out << number_text(pt.OBR) << ',' << number_text(w) << ',' << s + 1 << ','
          << data.supports[s].NWP << ',' << zelbaros::status_name(pt.result.status);
      if (finished && s < pt.result.bearings.size()) {
        const zelbaros::BearingResult& b = pt.result.bearings[s];
        const Coefficients c = zelbaros::rotordynamic_coefficients(b);
        for (double v : {b.EPS, attitude_deg(b.chi.GAM), b.x, b.y, b.WX, b.WY,
                         b.chi.GM * 1000.0, b.chi.QC, b.chi.PMAX, b.chi.HMIN, c.kxx, c.kxy,
                         c.kyx, c.kyy, c.cxx, c.cxy, c.cyx, c.cyy, w})
          out << ',' << number_text(v);
        // The support structure: only where it deflects (IGAF = 2); empty for a rigid one.
        const Coefficients h = zelbaros::structure_coefficients(data.supports[s]);
        for (double v : {h.kxx, h.kxy, h.kyx, h.kyy, h.cxx, h.cxy, h.cyx, h.cyy}) {
          out << ',';
          if (data.IGAF == 2) out << number_text(v);
        }
        if (thermal) {
          const zelbaros::BearingThermal t = b.thermal.value_or(zelbaros::BearingThermal{});
          for (double v : {t.T_eff, t.T_out, t.viscosity, t.supply_flow}) {
            out << ',';
            if (b.thermal.has_value()) out << number_text(v);
          }
        }
        out << ",\n";
      } else {
        for (int k = 0; k < (thermal ? 31 : 27); ++k) out << ',';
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
        const Coefficients c = zelbaros::rotordynamic_coefficients(b);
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
          const Coefficients h = zelbaros::structure_coefficients(data.supports[s]);
          row.update({{"housing_kxx", h.kxx}, {"housing_kxy", h.kxy}, {"housing_kyx", h.kyx},
                      {"housing_kyy", h.kyy}, {"housing_cxx", h.cxx}, {"housing_cxy", h.cxy},
                      {"housing_cyx", h.cyx}, {"housing_cyy", h.cyy}});
        }
        if (b.thermal.has_value())
          row.update({{"T_eff_C", b.thermal->T_eff},
                      {"T_out_C", b.thermal->T_out},
                      {"viscosity_Pa_s", b.thermal->viscosity},
                      {"supply_flow_m3_per_s", b.thermal->supply_flow}});
        sup.push_back(std::move(row));
      }
    }
    p["supports"] = std::move(sup);
    list.push_back(std::move(p));
  }
  doc["points"] = std::move(list);
  return doc.dump(1, ' ', false, ordered_json::error_handler_t::replace) + '\n';
}

// sweep_html: a self-contained page of the sweep: what it found in words, per
// support a place for the charts that the page's script (study/sweep_page.js,
// with the figure kit of the pages) draws from the sweep's JSON embedded in
// the page, and the stopped speeds with their messages.
std::string sweep_html(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  using nlohmann::ordered_json;
  // The page's data: the sweep's JSON as its file holds it, and what the charts
  // need of each support beyond it (the clearance for the locus, HLIM).
  ordered_json supports = ordered_json::array();
  for (std::size_t s = 0; s < data.supports.size(); ++s)
    supports.push_back({{"support", s + 1},
                        {"node", data.supports[s].NWP},
                        {"clearance_m", data.supports[s].bearing.C},
                        {"HLIM_m", data.supports[s].bearing.HLIM}});
  const ordered_json page = {{"sweep", ordered_json::parse(sweep_json(data, points))},
                             {"supports", std::move(supports)}};

  // The points in increasing speed (the table of the stopped ones likewise).
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points[a].OBR < points[b].OBR; });
  std::size_t stopped = 0;
  for (const SweepPoint& p : points)
    if (p.result.status != zelbaros::Status::Finished) ++stopped;

  const std::string name = report::html_escape(data.NAZWA);
  std::string o =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">"
      "<title>Speed sweep " + name + "</title><style>";
  o += report::page_style();
  o += "main{max-width:1040px}.charts{display:grid;grid-template-columns:repeat(2,minmax(0,1fr));gap:0 18px}"
       ".charts figure.fig{margin:6px 0 14px}p.note{color:#555}"
       "svg .stopped-band{fill:#f3c6c6;opacity:.6}svg .legend line{stroke-width:2}"
       "svg .limit-line{stroke:#555;stroke-width:1.5;stroke-dasharray:12 4}"
       "svg .limit-label{fill:#555;font-size:11px}svg .eps-circle{fill:none;stroke:#ddd}"
       "svg .clearance{fill:none;stroke:#444;stroke-width:1.5}"
       ".stops td+td,.stops th+th{text-align:left}"
       "svg .speed-label{font-size:12px;font-weight:600;stroke:#fff;stroke-width:3px;paint-order:stroke}\n";
  o += "</style></head>\n<body><main>\n<h1>Speed sweep of case <code>" + name + "</code></h1>\n";
  const std::string first = order.empty() ? std::string("-") : number_text(points[order.front()].OBR);
  const std::string last = order.empty() ? std::string("-") : number_text(points[order.back()].OBR);
  o += "<p class=\"meta\">zelbaros " ZELBAROS_VERSION " &#183; " +
       (points.size() == 1 ? "1 speed, " + first
                           : std::to_string(points.size()) + " speeds from " + first + " to " + last) +
       " rev/min &#183; " + std::to_string(points.size() - stopped) + " finished, " +
       std::to_string(stopped) + " stopped</p>\n";
  if (stopped > 0)
    o += "<div class=\"outcome stopped\" id=\"outcome\"><b>Stopped at " +
         report::html_escape(stopped_speeds(points)) +
         " rev/min</b> (a ... b: every speed of the sweep from a to b): no results there; every "
         "chart leaves a gap, shaded, with a cross on the speed axis. Values between two finished "
         "speeds across a gap are not known: do not interpolate across it (messages below).</div>\n";
  o += "<p class=\"note\">Coefficients for the force on the journal F = &minus;K&middot;x "
       "&minus; C&middot;&#7819;, x horizontal, y vertical upward, the shaft turning from x "
       "towards y (the tables " + name + ".sweep.csv and .json hold the same values). Load: the "
       "load on the bearing, which the film carries; attitude: the direction of the journal "
       "centre from the bearing centre, brought into 0..360&deg;.</p>\n";
  o += "<noscript><p>The charts are drawn by the page's script; WYN/" + name +
       ".sweep.csv and .json hold the values.</p></noscript>\n";
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    const std::string n = std::to_string(s + 1);
    o += "<h2>Support " + n + " (node " + std::to_string(data.supports[s].NWP) + ")</h2>\n"
         "<div id=\"support-" + n + "\" class=\"charts\"></div>\n";
  }
  if (stopped > 0) {
    o += "<h2>Stopped points</h2>\n<table class=\"stops\">\n<tr><th>speed [rev/min]</th><th>outcome</th>"
         "<th>message</th></tr>\n";
    for (std::size_t i : order)
      if (points[i].result.status != zelbaros::Status::Finished)
        o += "<tr><td>" + number_text(points[i].OBR) + "</td><td>" +
             zelbaros::status_name(points[i].result.status) + "</td><td><code>" +
             report::html_escape(points[i].result.stop.message) + "</code></td></tr>\n";
    o += "</table>\n";
  }
  o += "<div id=\"hover\"></div>\n";
  o += report::data_element(page.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
  o += report::script_element(sweep_page_script());
  o += "</main></body></html>\n";
  return o;
}

// write_sweep_tables: the sweep's table, JSON and page, replaced together.
std::string write_sweep_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                               const std::vector<SweepPoint>& points, const std::string& tag,
                               std::vector<std::filesystem::path>* replaced) {
  output::remove_stale(wyn);
  const std::string csv = sweep_csv(data, points), json = sweep_json(data, points),
                    html = sweep_html(data, points);
  const std::string stem = study_stem(wyn, data.NAZWA, tag).string();
  const std::vector<std::filesystem::path> earlier =
      existing_files({stem + ".sweep.csv", stem + ".sweep.json", stem + ".sweep.html"});
  std::string e = output::write_together({{stem + ".sweep.csv", csv},
                                          {stem + ".sweep.json", json},
                                          {stem + ".sweep.html", html}});
  if (e.empty() && replaced != nullptr) *replaced = earlier;
  return e;
}

}  // namespace zelbaros::study
