// write_sweep_html: a self-contained page of the sweep: coefficients and eccentricity against speed.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "report/report.hpp"
#include "study/study.hpp"

namespace study {


std::string write_sweep_html(const std::filesystem::path& file, const zelbaros::CaseData& data,
                             const std::vector<SweepPoint>& points) {
  // The points in increasing speed; a stopped point is a gap in every line.
  std::vector<std::size_t> order(points.size());
  // order holds the indices 0..n-1, sorted by speed so the points themselves stay untouched.
  std::iota(order.begin(), order.end(), std::size_t{0});
  // stable_sort keeps points of equal speed in their input order; for OBR {3000, 1000, 2000} order
  // becomes {1, 2, 0}.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points[a].OBR < points[b].OBR; });
  std::vector<double> x;
  // x is the shared horizontal axis of every chart, in ascending speed.
  for (std::size_t i : order) x.push_back(points[i].OBR);

  // Any status other than Finished counts as stopped here.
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
      "p.note{color:#555;max-width:60em}\n"
      "</style>\n</head>\n<body>\n";
  o += "<h1>Speed sweep of case " + report::html_escape(data.NAZWA) + "</h1>\n";
  // With no points the range prints as "-" to "-" and both counts are 0.
  o += "<p>" + std::to_string(points.size()) + " speeds from " +
       (x.empty() ? std::string("-") : number_text(x.front())) + " to " +
       (x.empty() ? std::string("-") : number_text(x.back())) + " rev/min; " +
       std::to_string(points.size() - stopped) + " finished, " + std::to_string(stopped) +
       " stopped.</p>\n";
  o += "<p class=\"note\">Coefficients for the force on the journal F = &minus;K&middot;x "
       "&minus; C&middot;&#7819;, x horizontal, y vertical upward (the tables "
       "NAZWA.sweep.csv and .json hold the same values).</p>\n";

  // Each series gets exactly one value per entry of x, so the y values line up with x index by
  // index.
  const double nan = std::nan("");
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    // kyx and cyx dashed: cxy and cyx are nearly equal and would hide each other.
    std::vector<Series> k = {{"kxx", {}}, {"kxy", {}}, {"kyx", {}, true}, {"kyy", {}}};
    std::vector<Series> c = {{"cxx", {}}, {"cxy", {}}, {"cyx", {}, true}, {"cyy", {}}};
    std::vector<Series> e = {{"eccentricity ratio", {}}};
    // Walking order keeps every series in the same speed order as x.
    for (std::size_t i : order) {
      const SweepPoint& p = points[i];
      // ok also needs the support index inside the result's bearings, so a finished result with
      // fewer bearings gives NaN instead of reading past the end.
      const bool ok = p.result.status == zelbaros::Status::Finished && s < p.result.bearings.size();
      Coefficients q;
      // When not ok, q keeps its default values, which are never plotted because NaN replaces them
      // below.
      if (ok) q = coefficients(p.result.bearings[s]);
      const double kv[] = {q.kxx, q.kxy, q.kyx, q.kyy}, cv[] = {q.cxx, q.cxy, q.cyx, q.cyy};
      for (int j = 0; j < 4; ++j) {
        k[j].y.push_back(ok ? kv[j] : nan);
        c[j].y.push_back(ok ? cv[j] : nan);
      }
      e[0].y.push_back(ok ? p.result.bearings[s].EPS : nan);
    }
    // Supports are numbered from 1 in headings and chart titles.
    const std::string n = std::to_string(s + 1);
    o += "<h2>Support " + n + " (node " + std::to_string(data.supports[s].NWP) + ")</h2>\n";
    o += "<div class=\"row\">\n";
    o += svg_chart("Stiffness, support " + n, "speed [rev/min]", "K [N/m]", x, k);
    o += svg_chart("Damping, support " + n, "speed [rev/min]", "C [N s/m]", x, c);
    o += svg_chart("Eccentricity, support " + n, "speed [rev/min]", "eccentricity ratio", x, e);
    o += "</div>\n";
  }
  if (stopped > 0) {
    o += "<h2>Stopped points</h2>\n<table>\n<tr><th>speed [rev/min]</th><th>message</th></tr>\n";
    // The stopped points are listed in speed order, as in the charts, using the same Finished test
    // as the count above.
    for (std::size_t i : order)
      if (points[i].result.status != zelbaros::Status::Finished)
        o += "<tr><td>" + number_text(points[i].OBR) + "</td><td>" +
             report::html_escape(points[i].result.stop.message) + "</td></tr>\n";
    o += "</table>\n";
  }
  o += "</body>\n</html>\n";

  // The whole page is assembled in memory and written in one call, whose returned string is passed
  // back.
  return write_text_file(file, o);
}

}  // namespace study
