// sweep_html: a self-contained page of the sweep: per support the coefficients, the
// journal's position and locus, film, friction, flow and load against speed; stopped speeds
// marked as gaps.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "report/report.hpp"
#include "study/study.hpp"

namespace zelbaros::study {


std::string sweep_html(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  // The points in increasing speed; a stopped point is a gap in every line.
  std::vector<std::size_t> order(points.size());
  // Indices are sorted instead of the points, which stay unchanged. The stable sort keeps equal
  // speeds in their input order.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points[a].OBR < points[b].OBR; });
  std::vector<double> x;
  for (std::size_t i : order) x.push_back(points[i].OBR);

  // Any status other than Finished counts as stopped.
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
  // With no points there is no first or last speed, so "-" is printed in their place.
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

  // A NaN value is the gap that a stopped speed leaves in a series.
  const double nan = std::nan("");
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    const zelbaros::BearingData& bd = data.supports[s].bearing;
    // Each Series starts with its legend name and empty values, and gets one y value per sorted
    // point, in step with x.
    std::vector<Series> k = {{"kxx", {}}, {"kxy", {}}, {"kyx", {}}, {"kyy", {}}};
    std::vector<Series> c = {{"cxx", {}}, {"cxy", {}}, {"cyx", {}}, {"cyy", {}}};
    std::vector<Series> e = {{"eccentricity ratio", {}}}, a = {{"attitude", {}}},
                        h = {{"minimum film", {}}}, f = {{"friction power", {}}},
                        q = {{"oil flow", {}}}, w = {{"|W|", {}}, {"WX", {}}, {"WY", {}}};
    std::vector<double> lx, ly;  // journal centre / C
    for (std::size_t i : order) {
      const SweepPoint& p = points[i];
      // A point counts for this support only if it finished and has a result at index s.
      const bool ok = p.result.status == zelbaros::Status::Finished && s < p.result.bearings.size();
      // A default BearingResult is copied in when not ok, so the reads below stay defined. Those
      // values are replaced by NaN anyway.
      const zelbaros::BearingResult b = ok ? p.result.bearings[s] : zelbaros::BearingResult{};
      Coefficients cq;
      // cq stays default-constructed when not ok. Its values are then never pushed.
      if (ok) cq = coefficients(b);
      const double kv[] = {cq.kxx, cq.kxy, cq.kyx, cq.kyy}, cv[] = {cq.cxx, cq.cxy, cq.cyx, cq.cyy};
      for (int j = 0; j < 4; ++j) {
        k[j].y.push_back(ok ? kv[j] : nan);
        c[j].y.push_back(ok ? cv[j] : nan);
      }
      const double att = attitude_deg(b.chi.GAM);
      e[0].y.push_back(ok ? b.EPS : nan);
      a[0].y.push_back(ok ? att : nan);
      // HMIN times 1e6 gives the [um] of the axis label.
      h[0].y.push_back(ok ? b.chi.HMIN * 1e6 : nan);
      f[0].y.push_back(ok ? b.chi.GM * 1e3 : nan);
      // QC times 6e4 turns m3/s into l/min: 1 m3/s is 1000 l/s, which is 60000 l/min. So 1e-5 m3/s
      // plots as 0.6.
      q[0].y.push_back(ok ? b.chi.QC * 6e4 : nan);
      // The magnitude of the load: WX 3 and WY 4 give 5.
      w[0].y.push_back(ok ? std::hypot(b.WX, b.WY) : nan);
      w[1].y.push_back(ok ? b.WX : nan);
      w[2].y.push_back(ok ? b.WY : nan);
      // The locus is in units of the clearance C. For example, x equal to C/2 plots at 0.5.
      lx.push_back(ok ? b.x / bd.C : nan);
      ly.push_back(ok ? b.y / bd.C : nan);
    }
    // Supports are named from 1 in the headings and titles.
    const std::string n = std::to_string(s + 1), v = "speed [rev/min]";
    o += "<h2>Support " + n + " (node " + std::to_string(data.supports[s].NWP) + ")</h2>\n";
    o += "<div class=\"row\">\n";
    o += svg_chart("Stiffness, support " + n, v, "K [N/m]", x, k);
    o += svg_chart("Damping, support " + n, v, "C [N s/m]", x, c);
    o += svg_chart("Eccentricity, support " + n, v, "eccentricity ratio", x, e);
    o += svg_chart("Attitude, support " + n, v, "attitude angle [deg], from x towards y", x, a);
    o += svg_locus("Journal-centre locus, support " + n, x, lx, ly);
    // The extra argument draws a reference line at HLIM, in the same micrometres as the curve.
    o += svg_chart("Minimum film, support " + n, v, "minimum film [um]", x, h,
                   {{"HLIM " + number_text(bd.HLIM * 1e6) + " um", bd.HLIM * 1e6}});
    o += svg_chart("Friction power, support " + n, v, "friction power [W]", x, f);
    o += svg_chart("Oil flow, support " + n, v, "oil flow [l/min]", x, q);
    o += svg_chart("Load on the bearing, support " + n, v, "load [N]", x, w);
    o += "</div>\n";
  }
  // The table follows the sorted order, so stopped speeds are listed in increasing speed.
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

}  // namespace zelbaros::study
