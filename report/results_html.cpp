// results_html: the page of one run in one self-contained file: the case and
// its outcome, places for the figures (drawn by the page's own script from the
// result data embedded in the page), and the tables.
#include <algorithm>
#include <cmath>
#include <string>

#include "report/page.hpp"
#include "report/report.hpp"
#include "zelbaros/version.hpp"

namespace zelbaros::report {

namespace {

// An attitude the search carried past a turn (.CHI prints it so) also in
// one turn, as the bore figure labels it: " (10.957&#176; in one turn)".
std::string one_turn(double GAM_deg) {
  // Angles that are NaN, infinite or already within [0, 360) get no parenthesis, so the label is
  // added only for an attitude past a full turn or below zero.
  if (!std::isfinite(GAM_deg) || (GAM_deg >= 0.0 && GAM_deg < 360.0)) return {};
  // std::fmod keeps the sign of GAM_deg, and adding 0.0 turns a -0.0 result into +0.0. For
  // example, 370.957 gives 10.957, and -10 gives -10, which the next step lifts to 350.
  double a = std::fmod(GAM_deg, 360.0) + 0.0;
  if (a < 0.0) a += 360.0;
  // A tiny negative remainder such as -1e-17 plus 360 rounds to exactly 360.0, which would print
  // as a full turn, so it is set to 0.
  if (a >= 360.0) a = 0.0;
  return " (" + num(a, 5) + "&#176; in one turn)";
}

}  // namespace

// The page is built as one string. json is embedded unchanged as the data the page's script draws
// the figures from, and with_dynamics only adds the place for the modes figure.
std::string results_html(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                         const std::string& notice, std::string_view json,
                         bool with_dynamics) {
  // The case name is escaped once, because it goes into both the title and the heading.
  const std::string name = html_escape(data.NAZWA);
  std::string h;
  // The embedded JSON is usually the largest part, so the reserve is its size plus room for the
  // markup; this is only a size hint.
  h.reserve(json.size() + 40000);
  // The Content-Security-Policy allows inline style and script and nothing fetched from elsewhere,
  // so every style, script and datum must be carried inside the page.
  h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
       "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">"
       "<title>zelbaros: ";
  h += name;
  h += "</title><style>";
  h += page_style();
  h += "</style></head>\n<body><main>\n<h1>Case <code>" + name + "</code></h1>\n";
  const std::size_t ns = data.supports.size(), nq = data.loads.size();
  // An IBELKA of 1 prints Timoshenko and any other value Bernoulli. Only an IGAF of 2 adds the
  // flexible-support note.
  h += "<p class=\"meta\">zelbaros " ZELBAROS_VERSION " &#183; shaft speed " + num(data.OBR, 6) +
       " rev/min &#183; " + std::to_string(data.elements.size()) + " elements, " +
       std::to_string(ns) + (ns == 1 ? " support, " : " supports, ") + std::to_string(nq) +
       (nq == 1 ? " load" : " loads") + " &#183; " +
       (data.IBELKA == 1 ? "Timoshenko" : "Bernoulli") + " beams" +
       (data.IGAF == 2 ? " &#183; flexible support structure (.GAF)" : "") + "</p>\n";
  if (!notice.empty())
    h += "<p class=\"meta\">Notice: <span class=\"notice\">" + html_escape(notice) + "</span></p>\n";
  // The remarks: the text lines 1-8 of .WIR (line 9 heads the data of line
  // 10), blank lines at their end left out.
  std::size_t nrem = std::min<std::size_t>(data.remarks.size(), 8);
  while (nrem > 0 && data.remarks[nrem - 1].find_first_not_of(" \t") == std::string::npos) --nrem;
  if (nrem > 0) {
    h += "<pre class=\"remarks\">";
    for (std::size_t i = 0; i < nrem; ++i) h += html_escape(data.remarks[i]) + "\n";
    h += "</pre>\n";
  }
  const bool finished = r.status == zelbaros::Status::Finished;
  h += "<div class=\"outcome " + std::string(finished ? "finished" : "stopped") +
       "\" id=\"outcome\"><b>Outcome:</b> " + zelbaros::status_text(r.status) + " (exit status " +
       std::to_string(zelbaros::exit_status(r.status)) + "), " + std::to_string(r.passes.size()) +
       " blocks of the iteration map";
  // The support number is shown only when it is positive. A stop with support 0 is not tied to one
  // bearing.
  if (!finished)
    h += ".<br><b>Message:</b> <code>" + html_escape(r.stop.message) + "</code>" +
         (r.stop.support > 0 ? " (support " + std::to_string(r.stop.support) + ")" : "");
  h += ".</div>\n";
  if (!finished) {
    // After a stop of the Newton search without equilibrium: what to change.
    if (!r.stop.advice.empty())
      h += "<pre class=\"advice\">" + html_escape(r.stop.advice) + "</pre>\n";
    // What the message means and what to change: the guide's own section.
    const std::string help = stop_help_html(r.stop);
    if (!help.empty())
      h += "<section class=\"stop-help\" id=\"stop-help\"><h2>What the message means and what "
           "to change</h2>\n" + help + "\n<p class=\"meta\">The section of docs/messages.md for "
           "this stop.</p></section>\n";
    // The heading names the support of the last recorded search step.
    if (!r.stop_search.empty())
      h += "<h2>The search that stopped (support " +
           std::to_string(r.stop_search.back().support) + ")</h2>\n<div id=\"search\"></div>\n" +
           search_table(r);
  }
  h += "<noscript><p>The figures are drawn by the page's script; the tables below "
       "hold the results.</p></noscript>\n";

  h += "<h2>Rotor</h2>\n<div id=\"rotor\"></div><div id=\"deflection\"></div>\n";
  // s counts from 1 so that ids such as bore-1 and pressure-1 match the support numbers.
  // data.supports is indexed alongside r.bearings, so it must hold at least as many entries.
  for (std::size_t s = 1; s <= r.bearings.size(); ++s) {
    const std::string k = std::to_string(s);
    const zelbaros::BearingResult& b = r.bearings[s - 1];
    const zelbaros::BearingData& bd = data.supports[s - 1].bearing;
    h += "<h2>Support " + k + " (node " + std::to_string(data.supports[s - 1].NWP) +
         ")</h2>\n<div class=\"bearing\"><div id=\"bore-" + k + "\"></div><div class=\"side\">";
    // Values are converted from SI for display: D and LB times 1e3 to mm, C and HMIN times 1e6 to
    // µm, PZ times 1e-3 to kPa, PMAX times 1e-6 to MPa, and QC times 6e4 to l/min (1 m³/s is 60000
    // l/min). The load is the magnitude of WX and WY, so 3 N and 4 N give 5 N. With a heat
    // balance, the viscosity shown is the running one and the file's value follows in parentheses.
    h += "<p>D = " + num(bd.D * 1e3, 5) + " mm, LB = " + num(bd.LB * 1e3, 5) + " mm, C = " +
         num(bd.C * 1e6, 5) + " &#181;m, " + std::to_string(bd.NSEG) +
         (bd.NSEG == 1 ? " lobe" : " lobes") + ", ETA = " +
         (b.thermal.has_value() ? num(b.thermal->viscosity, 4) +
                                      " Pa s at its running temperature (its file: " +
                                      num(bd.ETA, 4) + ")"
                                : num(bd.ETA, 4) + " Pa s") +
         ", supply " +
         num(bd.PZ * 1e-3, 4) + " kPa.</p><p>EPS = " + num(b.EPS, 5) + ", GAM = " +
         num(b.chi.GAM, 5) + "&#176;" + one_turn(b.chi.GAM) + ", load " + num(std::hypot(b.WX, b.WY), 5) +
         " N, minimum film " + num(b.chi.HMIN * 1e6, 4) + " &#181;m (admissible " +
         num(bd.HLIM * 1e6, 4) + " &#181;m), peak pressure " + num(b.chi.PMAX * 1e-6, 4) +
         " MPa, friction power " + num(b.chi.GM, 4) + " kW, oil flow " + num(b.chi.QC * 6e4, 4) +
         " l/min.</p></div></div>\n<div id=\"pressure-" + k + "\"></div>\n";
    // At the running temperature: the bearing's heat balance and its figure.
    if (b.thermal.has_value()) {
      // Friction is multiplied by 1e-3 for the kW column, and the three flows by 6e4 for l/min.
      const zelbaros::BearingThermal& t = *b.thermal;
      h += "<table class=\"thermal\"><caption>Support " + k +
           ": heat balance at the running temperature (adiabatic, docs/thermal.md)</caption>"
           "<tr><th>T_in [&#176;C]</th><th>T_eff [&#176;C]</th><th>T_out [&#176;C]</th>"
           "<th>rise [K]</th><th>viscosity [Pa s]</th><th>friction [kW]</th>"
           "<th>inflow [l/min]</th><th>side flow [l/min]</th><th>supply [l/min]</th>"
           "<th>passes</th></tr><tr><td>" +
           num(t.T_in, 4) + "</td><td>" + num(t.T_eff, 4) + "</td><td>" + num(t.T_out, 4) +
           "</td><td>" + num(t.delta_T, 4) + "</td><td>" + num(t.viscosity, 4) + "</td><td>" +
           num(t.friction * 1e-3, 4) + "</td><td>" + num(t.inflow * 6e4, 4) + "</td><td>" +
           num(t.side_flow * 6e4, 4) + "</td><td>" + num(t.supply_flow * 6e4, 4) + "</td><td>" +
           std::to_string(t.passes) + "</td></tr></table>\n<div id=\"thermal-" + k +
           "\"></div>\n";
    }
  }
  if (with_dynamics)
    h += "<h2>Damped modes at the run's speed</h2>\n<div id=\"modes\"></div>\n";
  // The heading over the same pass table depends on whether the run finished.
  h += finished ? "<h2>Convergence</h2>\n" : "<h2>The passes before the stop</h2>\n";
  h += "<div id=\"convergence\"></div>\n";
  h += pass_table(r);
  h += results_tables(data, r);
  h += "<div id=\"hover\"></div>\n";
  // The JSON text is placed in the page as it was written to the result file, so the figures and
  // the file show the same numbers.
  h += data_element(json);
  h += script_element(page_script());
  h += "</main></body></html>\n";
  return h;
}

}  // namespace zelbaros::report
