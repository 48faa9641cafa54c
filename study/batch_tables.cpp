// The comparison of a batch's cases: the CSV, the page, and both written together.
#include <cmath>
#include <limits>
#include <sstream>

#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/output.hpp"

namespace zelbaros::study {

// batch_csv: the comparison of a batch's cases, one row per case and bearing.
std::string batch_csv(const std::vector<std::string>& given, const std::vector<BatchCase>& cases) {
  std::ostringstream out;
  out << "case,name,outcome,speed_rpm,support,node,eccentricity_ratio,attitude_deg,min_film_m,"
         "HLIM_m,peak_pressure_Pa,friction_power_W,flow_m3_per_s,load_x_N,load_y_N,"
         "kxx_N_per_m,kxy_N_per_m,kyx_N_per_m,kyy_N_per_m,"
         "cxx_N_s_per_m,cxy_N_s_per_m,cyx_N_s_per_m,cyy_N_s_per_m,message\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const BatchCase& c = cases[i];
    // This is the same head as in the CSV rows: the given name if one was supplied for this index,
    // else the directory. The speed is blank when no case name was gathered.
    const std::string head = csv_field(i < given.size() ? given[i] : c.dir.string()) + "," +
                             csv_field(c.NAZWA) + "," + zelbaros::status_name(c.status) + "," +
                             (c.NAZWA.empty() ? std::string() : number_text(c.OBR)) + ",";
    if (c.status != zelbaros::Status::Finished || c.bearings.empty()) {
      // The four head fields are followed by 19 empty ones for support through cyy, so the message
      // lands in the 24th of the header's 24 columns.
      out << head << std::string(19, ',') << csv_field(c.message) << '\n';
      continue;
    }
    for (std::size_t s = 0; s < c.bearings.size(); ++s) {
      const zelbaros::BearingResult& b = c.bearings[s];
      const Coefficients k = zelbaros::rotordynamic_coefficients(b);
      const double att = attitude_deg(b.chi.GAM);
      out << head << s + 1 << ',' << (s < c.nodes.size() ? c.nodes[s] : 0);
      // Seventeen values follow support and node. GM is multiplied by 1000 to give the W of the
      // header (the page shows it in kW), and a support with no recorded HLIM gets NaN.
      for (double v : {b.EPS, att, b.chi.HMIN, s < c.HLIM.size() ? c.HLIM[s] : std::numeric_limits<double>::quiet_NaN(), b.chi.PMAX,
                       b.chi.GM * 1000.0, b.chi.QC, b.WX, b.WY, k.kxx, k.kxy, k.kyx, k.kyy,
                       k.cxx, k.cxy, k.cyx, k.cyy})
        out << ',' << number_text(v);
      // The final comma leaves the message empty; only rows without results fill it.
      out << ",\n";
    }
  }
  // Moving the stream out hands over its buffer instead of copying it (C++20).
  return std::move(out).str();
}

// batch_html: the comparison of a batch's cases as a self-contained page: one table,
// a row per case and bearing, the films below HLIM and the cases without results marked.
std::string batch_html(const std::vector<std::string>& given, const std::vector<BatchCase>& cases) {
  std::size_t finished = 0;
  // The bool adds 1 for each case whose status is Finished; all other cases are counted as without
  // results.
  for (const BatchCase& c : cases) finished += c.status == zelbaros::Status::Finished;
  std::string o =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Batch comparison</title>\n<style>\n"
      "body{font-family:sans-serif;margin:1.5em;color:#222}h1{font-size:1.4em}\n"
      "table{border-collapse:collapse;font-size:13px;font-variant-numeric:tabular-nums}\n"
      "td,th{border:1px solid #ccc;padding:2px 7px;text-align:right;white-space:nowrap}th{background:#f0f0f0;position:sticky;top:0}\n"
      "td.t{text-align:left}tr.first td{border-top:2px solid #888}\n"
      "tr.stopped td,tr.refused td{background:#fdecea}td.low{background:#ffe0b2;font-weight:bold}\n"
      "p.note{color:#555;max-width:70em}\n"
      "</style>\n</head>\n<body>\n<h1>Batch comparison</h1>\n";
  o += "<p>" + std::to_string(cases.size()) + " cases: " + std::to_string(finished) +
       " finished, " + std::to_string(cases.size() - finished) +
       " without results (shaded, with their message). One row per case and bearing.</p>\n";
  // The note names batch_comparison.csv, which write_batch_comparison writes beside this page.
  o += "<p class=\"note\">Coefficients for the force on the journal F = &minus;K&middot;x "
       "&minus; C&middot;&#7819;, x horizontal, y vertical upward, the shaft turning from x "
       "towards y: the frame of the sweep table (each is the negative of the .GAB entry in the "
       "same place). Attitude: direction of the journal centre from the bearing centre, "
       "0..360&deg;. A minimum film at or below HLIM (the journal on its film floor) is marked. The file batch_comparison.csv beside "
       "this page holds the same values at full precision, in SI units.</p>\n";
  o += "<table>\n<thead><tr><th>case</th><th>name</th><th>outcome</th><th>speed<br>[rev/min]</th>"
       "<th>support</th><th>node</th><th>EPS</th><th>attitude<br>[&deg;]</th>"
       "<th>min. film<br>[&micro;m]</th><th>HLIM<br>[&micro;m]</th><th>peak pressure<br>[MPa]</th>"
       "<th>friction<br>[kW]</th><th>oil flow<br>[l/min]</th><th>load x<br>[N]</th>"
       "<th>load y<br>[N]</th><th>kxx<br>[N/m]</th><th>kxy<br>[N/m]</th><th>kyx<br>[N/m]</th>"
       "<th>kyy<br>[N/m]</th><th>cxx<br>[N s/m]</th><th>cxy<br>[N s/m]</th>"
       "<th>cyx<br>[N s/m]</th><th>cyy<br>[N s/m]</th></tr></thead>\n<tbody>\n";
  // td wraps one value in a cell, which the style aligns right by default.
  auto td = [](const std::string& v) { return "<td>" + v + "</td>"; };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const BatchCase& c = cases[i];
    // Case names, case titles and messages go through html_escape, so any markup characters in
    // them show as text.
    const std::string name = report::html_escape(i < given.size() ? given[i] : c.dir.string());
    const std::string head = "<td class=\"t\">" + name + "</td><td class=\"t\">" +
                             report::html_escape(c.NAZWA) + "</td><td class=\"t\">" +
                             zelbaros::status_name(c.status) + "</td>" +
                             td(c.NAZWA.empty() ? "" : report::num(c.OBR, 6));
    if (c.status != zelbaros::Status::Finished || c.bearings.empty()) {
      // The status name becomes a row class beside first, so the shading rules for stopped and
      // refused rows apply by name. The message cell spans 19 columns, so together with the four
      // head cells it fills the 23 header columns.
      o += "<tr class=\"first " + std::string(zelbaros::status_name(c.status)) + "\">" + head +
           "<td class=\"t\" colspan=\"19\">" + report::html_escape(c.message) + "</td></tr>\n";
      continue;
    }
    for (std::size_t s = 0; s < c.bearings.size(); ++s) {
      const zelbaros::BearingResult& b = c.bearings[s];
      const Coefficients k = zelbaros::rotordynamic_coefficients(b);
      // This is the same NaN fallback as in the CSV. A NaN makes the HMIN <= hlim test below
      // false, so such a film is never marked low.
      const double hlim = s < c.HLIM.size() ? c.HLIM[s] : std::numeric_limits<double>::quiet_NaN();
      const double att = attitude_deg(b.chi.GAM);
      // Only the first row of a case carries the head and the first class, which gives it a
      // thicker top border; later bearings get four empty cells instead. Values convert from SI:
      // film and HLIM times 1e6 give micrometres, PMAX times 1e-6 gives MPa, and QC times 6e4
      // gives l/min (0.0001 m3/s becomes 6 l/min).
      o += std::string("<tr") + (s == 0 ? " class=\"first\"" : "") + ">" +
           (s == 0 ? head : "<td></td><td></td><td></td><td></td>") + td(std::to_string(s + 1)) +
           td(s < c.nodes.size() ? std::to_string(c.nodes[s]) : "") + td(report::num(b.EPS, 4)) +
           td(report::num(att, 5)) +
           (b.chi.HMIN <= hlim ? "<td class=\"low\">" + report::num(b.chi.HMIN * 1e6, 4) + "</td>"
                              : td(report::num(b.chi.HMIN * 1e6, 4))) +
           td(report::num(hlim * 1e6, 4)) + td(report::num(b.chi.PMAX * 1e-6, 4)) +
           td(report::num(b.chi.GM, 4)) + td(report::num(b.chi.QC * 6e4, 4)) +
           td(report::num(b.WX, 5)) + td(report::num(b.WY, 5));
      // The eight coefficients come last, in the header's order kxx to cyy.
      for (double v : {k.kxx, k.kxy, k.kyx, k.kyy, k.cxx, k.cxy, k.cyx, k.cyy})
        o += td(report::num(v, 4));
      o += "</tr>\n";
    }
  }
  o += "</tbody></table>\n</body>\n</html>\n";
  return o;
}

// write_batch_comparison: the batch's comparison as a table and a page, replaced together.
std::string write_batch_comparison(const std::filesystem::path& out,
                                   const std::vector<std::string>& given,
                                   const std::vector<BatchCase>& cases) {
  // remove_stale runs on the output directory before anything is written.
  output::remove_stale(out);
  // Both texts are built in full before either file is written, and write_together receives them
  // as one pair under the fixed names the page's note refers to.
  const std::string csv = batch_csv(given, cases), html = batch_html(given, cases);
  return output::write_together(
      {{out / "batch_comparison.csv", csv}, {out / "batch_comparison.html", html}});
}

}  // namespace zelbaros::study
