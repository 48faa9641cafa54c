// dynamics_html: the page of a dynamics study: the answers in words,
// places for the figures (Campbell diagram, decrement, mode shapes, Bode plot)
// that the page's script draws from the study's JSON embedded in it, and the
// tables of the critical speeds, the peaks and the stopped speeds.
#include <nlohmann/json.hpp>

#include "report/page.hpp"
#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/version.hpp"

namespace zelbaros::study {

namespace {

using nlohmann::ordered_json;

// A value that is not a number, such as the null that stands for a non-finite result, is shown as
// "-".
std::string n(const ordered_json& v, int digits = 5) {
  return v.is_number() ? report::num(v.get<double>(), digits) : std::string("-");
}

}  // namespace

std::string dynamics_html(const zelbaros::CaseData& data, const std::string& json) {
  // The page is built from the same JSON that it embeds, so the words and the figures agree. A
  // malformed string throws here.
  const ordered_json d = ordered_json::parse(json);
  // The case name is escaped once and then used in the title, the heading and the noscript text.
  const std::string name = report::html_escape(data.NAZWA);
  std::string h;
  // The policy loads nothing from outside and allows only the inline style and script that the
  // page carries.
  h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
       "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">"
       "<title>zelbaros dynamics: " + name + "</title><style>";
  h += report::page_style();
  h += "svg .fwd{stroke-width:1.2}svg .bwd{fill:#fff;stroke-width:1.4}"
       "svg .unstable{stroke:#b00020;stroke-width:2}svg .one-x{stroke:#444;stroke-width:1.5}"
       "svg .marker-line{stroke:#b00020;stroke-dasharray:6 4;stroke-width:1.5}"
       "svg .crit-line{stroke:#2ca02c;stroke-dasharray:3 3;stroke-width:1.2}"
       "svg .op-line{stroke:#555;stroke-dasharray:8 3 2 3;stroke-width:1.2}"
       ".shapes{display:grid;grid-template-columns:repeat(3,minmax(0,1fr));gap:6px}"
       ".shapes figure.fig{margin:4px 0}\n";
  h += "</style></head>\n<body><main>\n<h1>Rotor dynamics of case <code>" + name + "</code></h1>\n";
  const ordered_json& pts = d["points"];
  std::size_t analysed = 0;
  // Only "finished" points count as analysed, so "no_modes" and stopped speeds are left out of the
  // count.
  for (const ordered_json& p : pts) analysed += p["outcome"]["status"] == "finished";
  // ZELBAROS_VERSION sits between string literals, so it must expand to a literal itself.
  h += "<p class=\"meta\">zelbaros " ZELBAROS_VERSION " &#183; " + std::to_string(pts.size()) + " speeds, " +
       std::to_string(analysed) + " analysed &#183; case speed " + report::num(data.OBR, 6) +
       " rev/min &#183; " + std::to_string(data.discs.size()) +
       (data.discs.size() == 1 ? " disc" : " discs") + " &#183; " +
       (data.IBELKA == 1 ? "Timoshenko" : "Bernoulli") + " beams" +
       (data.IGAF == 2 ? " &#183; support structure in series with the films" : "") + "</p>\n";

  // The answers in words.
  const ordered_json& t = d["threshold"];
  std::string verdict;
  // The threshold's status is one of "stable", "found" or "at_or_below", as written by
  // dynamics_json.
  if (t["status"] == "stable") {
    verdict = "<b>Stable</b> at every speed analysed: every mode's logarithmic decrement is positive.";
  } else {
    // The threshold reads "at or below" when no analysed stable speed bounds it from below.
    verdict = std::string("<b>Stability threshold") + (t["status"] == "found" ? "" : " at or below") +
              ": " + n(t["rpm"], 6) + " rev/min</b>: the " + t["whirl"].get<std::string>() +
              " mode at " + n(t["frequency_hz"], 4) + " Hz loses its damping there (whirl frequency "
              "ratio " + n(t["whirl_frequency_ratio"], 3) + ").";
    // Only a found threshold has both bounding speeds to report.
    if (t["status"] == "found")
      verdict += " Between the analysed speeds " + n(t["last_stable_rpm"], 7) + " and " +
                 n(t["first_unstable_rpm"], 7) + " rev/min.";
    else
      verdict += " The speed below it stopped, or it is the lowest speed analysed.";
  }
  // The box takes the "finished" style when the rotor is stable and the "stopped" style otherwise.
  h += "<div class=\"outcome " + std::string(t["status"] == "stable" ? "finished" : "stopped") +
       "\" id=\"outcome\">" + verdict + "<br><b>Critical speeds</b> (a forward damped natural "
       "frequency equal to the running speed): ";
  // An empty list writes "none in the range", and the closing text then leaves out the unit.
  if (d["critical_speeds_rpm"].empty()) h += "none in the range";
  for (std::size_t i = 0; i < d["critical_speeds_rpm"].size(); ++i)
    h += (i > 0 ? ", " : "") + n(d["critical_speeds_rpm"][i], 6);
  h += d["critical_speeds_rpm"].empty() ? ".</div>\n" : " rev/min.</div>\n";
  h += "<noscript><p>The figures are drawn by the page's script; WYN/" + name +
       ".dynamics.json and .csv hold the values.</p></noscript>\n";

  // The empty divs are placeholders that the script fills, by id, from the embedded data.
  h += "<h2>Campbell diagram</h2>\n<div id=\"campbell\"></div>\n";
  h += "<h2>Logarithmic decrement</h2>\n<div id=\"decrement\"></div>\n";
  h += "<h2>Mode shapes at the case's speed</h2>\n<div id=\"shapes-case\" class=\"shapes\"></div>\n";
  // The threshold's mode shapes have a place only when the JSON holds a point at the threshold.
  if (!d["at_threshold"].is_null())
    h += "<h2>The mode going unstable, at the threshold</h2>\n<div id=\"shapes-threshold\" "
         "class=\"shapes\"></div>\n";
  if (!d["options"]["unbalance"].empty()) {
    h += "<h2>Unbalance response</h2>\n<p>Unbalance:";
    for (const ordered_json& u : d["options"]["unbalance"])
      h += " " + n(u["amount_kg_m"], 4) + " kg m at node " + std::to_string(u["node"].get<int>()) +
           " (phase " + n(u["phase_deg"], 4) + "&#176;);";
    // This turns the last unbalance's trailing ';' into a full stop. The list is non-empty here,
    // so h.back() is that ';'.
    h.back() = '.';
    h += "</p>\n<div id=\"bode\"></div>\n<table><caption>Resonance peaks (half-power method)"
         "</caption>\n<tr><th>node</th><th>at</th><th>speed [rev/min]</th><th>amplitude [&#181;m]"
         "</th><th>N1 [rev/min]</th><th>N2 [rev/min]</th><th>amplification factor</th>"
         "<th>separation margin [%]</th><th>required [%]</th></tr>\n";
    // There is one row per peak, with its node repeated. Amplitudes in metres are shown in
    // micrometres: 2.5e-5 m shows as 25.
    for (const ordered_json& np : d["response_peaks"])
      for (const ordered_json& k : np["peaks"])
        h += "<tr><td>" + std::to_string(np["node"].get<int>()) + "</td><td>" +
             np["at"].get<std::string>() + "</td><td>" + n(k["speed_rpm"], 6) + "</td><td>" +
             (k["amplitude_m"].is_number() ? report::num(k["amplitude_m"].get<double>() * 1e6, 4)
                                           : std::string("-")) +
             "</td><td>" + n(k["n1_rpm"], 6) + "</td><td>" + n(k["n2_rpm"], 6) + "</td><td>" +
             n(k["amplification_factor"], 3) + "</td><td>" + n(k["separation_margin_pct"], 3) +
             "</td><td>" + n(k["required_separation_margin_pct"], 3) + "</td></tr>\n";
    h += "</table>\n";
  }
  std::string stopped;
  // Every status other than "finished" is listed, including "no_modes", whose stop message is the
  // eigen-analysis failure.
  for (const ordered_json& p : pts)
    if (p["outcome"]["status"] != "finished")
      stopped += "<tr><td>" + n(p["speed_rpm"], 7) + "</td><td>" +
                 report::html_escape(p["outcome"]["status"].get<std::string>()) + "</td><td><code>" +
                 report::html_escape(p["outcome"]["stop"]["message"].get<std::string>()) +
                 "</code></td></tr>\n";
  if (!stopped.empty())
    h += "<h2>Speeds without modes</h2>\n<p>Their static solution stopped (or the modes could not "
         "be found); nothing is interpolated across them.</p>\n<table><tr><th>speed [rev/min]</th>"
         "<th>outcome</th><th>message</th></tr>\n" + stopped + "</table>\n";
  h += "<div id=\"hover\"></div>\n";
  // The JSON is embedded as given, for the script to draw the figures from.
  h += report::data_element(json);
  h += report::script_element(dynamics_page_script());
  h += "</main></body></html>\n";
  return h;
}

}  // namespace zelbaros::study
