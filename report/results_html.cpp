// results_html: the page of one run: the case and its outcome, the figures
// (rotor, deflection line, each bearing's bore and pressure, convergence) and
// the tables, in one self-contained HTML file that prints on A4.
#include <cmath>
#include <string>

#include "report/figures.hpp"
#include "report/plot.hpp"
#include "report/report.hpp"

namespace report {

namespace {

constexpr const char* kStyle = R"(
:root{color-scheme:light}
body{font:14px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,Helvetica,Arial,sans-serif;color:#1a1a1a;margin:0;background:#f6f6f4}
main{max-width:1000px;margin:0 auto;padding:16px 20px 40px;background:#fff}
h1{font-size:22px;margin:4px 0 2px}h2{font-size:17px;margin:22px 0 8px;border-bottom:1px solid #ccc}
.meta{color:#444;margin:0 0 8px}.meta code{background:#f0f0f0;padding:0 4px}
pre.remarks{background:#f7f7f7;border:1px solid #e2e2e2;padding:6px 8px;font-size:12px;overflow-x:auto;white-space:pre-wrap}
.outcome{padding:8px 12px;border-radius:4px;margin:10px 0}
.outcome.finished{background:#e8f5e9;border:1px solid #a5d6a7}
.outcome.stopped,.outcome.refused{background:#fdecea;border:1px solid #f5a9a3}
figure.fig{margin:12px 0 18px;break-inside:avoid;page-break-inside:avoid}
figure.fig svg{width:100%;height:auto;display:block;background:#fff}
figcaption{font-size:12.5px;color:#333;margin-top:4px}
.bearing{display:grid;grid-template-columns:minmax(0,420px) minmax(0,1fr);gap:12px;align-items:start}
.bearing .side{font-size:13px}
svg text{font-family:inherit;fill:#222}
svg .tick{font-size:11px;fill:#444}svg .title{font-size:12px;font-weight:600}
svg .label{font-size:12px}svg .legend text,svg text.legend{font-size:12px}
svg .grid{stroke:#e3e3e3;stroke-width:1}svg .frame{fill:none;stroke:#777}
svg .zero{stroke:#999;stroke-dasharray:2 2}
svg .axis-line{stroke:#999;stroke-dasharray:8 3 2 3}
svg .shaft{fill:#9fb3c8;stroke:#3d5a80;stroke-width:.8}svg .mass{fill:#fff;stroke:#3d5a80;stroke-width:1.2}
svg .bore{fill:#fff;stroke:#3d5a80;stroke-width:.5}
svg .support{stroke:#222;stroke-width:.8}
svg .load line,svg .load path{stroke:#b00020;stroke-width:2;fill:none}svg .load circle{fill:#fff;stroke:#b00020;stroke-width:1.6}
svg .load circle.dot{fill:#b00020}svg marker path{fill:#b00020}
svg .scalebar{stroke:#222;stroke-width:3}
svg path.line-x{fill:none;stroke:#1f77b4;stroke-width:2}svg path.line-y{fill:none;stroke:#d62728;stroke-width:2}
svg circle.line-x{fill:#1f77b4}svg circle.line-y{fill:#d62728}
svg .legend line.line-x{stroke:#1f77b4;stroke-width:2}svg .legend line.line-y{stroke:#d62728;stroke-width:2}
svg path.journal{fill:#fff;stroke-width:2}svg path.journal.line-x{stroke:#1f77b4}svg path.journal.line-y{stroke:#d62728}
svg .legend path.journal{stroke:#333}
svg .support-line{stroke:#888;stroke-dasharray:4 3}
svg .series{fill:none;stroke-width:2}svg .dashed{stroke-dasharray:6 4}
svg .legend line{stroke-width:2}
svg .lobe{fill:none;stroke:#3d5a80;stroke-width:2.5}svg .lobe-centre{fill:#3d5a80}
svg circle.journal{fill:#dde6ef;stroke:#3d5a80;stroke-width:1.5}
svg .centres{stroke:#222;stroke-dasharray:4 3}svg .centre{fill:#222}
svg .angle{fill:none;stroke:#6a1b9a;stroke-width:1.5}
svg .hmin line{stroke:#e65100;stroke-width:2.5}svg .hmin circle{fill:#e65100}
svg .peak circle{fill:none;stroke:#fff;stroke-width:2}svg .peak path{stroke:#fff;stroke-width:1.5}
svg .peak-label{fill:#fff;font-weight:600;paint-order:stroke;stroke:#000;stroke-width:2.5px}
svg .profile{fill:none;stroke:#3d5a80;stroke-width:2}svg .profile-dots circle{fill:#3d5a80}
svg circle:hover,svg rect:hover{stroke:#000;stroke-width:1.5}
table{border-collapse:collapse;margin:8px 0 16px;font-size:13px;font-variant-numeric:tabular-nums}
caption{text-align:left;font-weight:600;padding:4px 0}
th,td{border:1px solid #d5d5d5;padding:3px 8px;text-align:right}th{background:#f0f0f0}
tr.block td{border-top:2px solid #999}
#hover{position:fixed;pointer-events:none;background:#222;color:#fff;font-size:12px;padding:3px 6px;border-radius:3px;display:none;z-index:9;max-width:420px}
@media (max-width:760px){.bearing{grid-template-columns:1fr}}
@media print{
 @page{size:A4;margin:12mm}
 body{background:#fff;font-size:10.5pt}main{max-width:none;padding:0}
 h2{break-after:avoid}table{break-inside:avoid}#hover{display:none!important}
 .bearing{grid-template-columns:42% 58%}
}
)";

// The page's script: hover values beside the pointer (from each element's
// title), and a record of every figure's drawn size and of any script error
// in the document, for whoever checks the page.
constexpr const char* kScript = R"(
(function(){
  var errors=[];
  window.addEventListener('error',function(e){errors.push(String(e.message));
    document.body.setAttribute('data-errors',errors.join(' | '));});
  function record(){
    var figs=document.querySelectorAll('figure.fig'),drawn=0;
    figs.forEach(function(f){
      var svg=f.querySelector('svg'),r=svg.getBoundingClientRect(),b=svg.getBBox();
      var ok=r.width>0&&r.height>0&&b.width>0&&b.height>0&&svg.childElementCount>0;
      f.setAttribute('data-size',Math.round(r.width)+'x'+Math.round(r.height));
      f.setAttribute('data-drawn',ok?'yes':'no');if(ok)drawn++;});
    document.body.setAttribute('data-figures',figs.length);
    document.body.setAttribute('data-figures-drawn',drawn);
    document.body.setAttribute('data-errors',errors.join(' | '));
  }
  var tip=document.getElementById('hover');
  document.addEventListener('mousemove',function(e){
    var title=null;
    for(var n=e.target;n&&n.nodeName!=='svg';n=n.parentNode){
      var c=n.querySelector?n.querySelector(':scope > title'):null;if(c){title=c.textContent;break;}}
    if(title){tip.textContent=title;tip.style.display='block';
      tip.style.left=Math.min(e.clientX+14,window.innerWidth-tip.offsetWidth-4)+'px';
      tip.style.top=(e.clientY+14)+'px';}
    else tip.style.display='none';
  });
  if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',record);else record();
})();
)";

const char* status_text(zelbaros::Status s) {
  switch (s) {
    case zelbaros::Status::Finished: return "finished: results written";
    case zelbaros::Status::Refused: return "refused";
    case zelbaros::Status::Stopped: return "stopped: the calculation ended without results";
  }
  return "";
}

}  // namespace

std::string results_html(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                         const std::string& notice) {
  const std::string name = html_escape(data.NAZWA);
  std::string h;
  h.reserve(1 << 20);
  h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
       "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">"
       "<title>zelbaros: " + name + "</title><style>" + kStyle + "</style></head>\n<body><main>\n";
  h += "<h1>Case <code>" + name + "</code></h1>\n";
  h += "<p class=\"meta\">zelbaros 1.0.0 &#183; shaft speed " + num(data.OBR, 6) + " rev/min &#183; " +
       std::to_string(data.elements.size()) + " elements, " + std::to_string(data.supports.size()) +
       (data.supports.size() == 1 ? " support, " : " supports, ") + std::to_string(data.loads.size()) + (data.loads.size() == 1 ? " load" : " loads") + " &#183; " +
       (data.IBELKA == 1 ? "Timoshenko" : "Bernoulli") + " beams" +
       (data.IGAF == 2 ? " &#183; flexible support structure (.GAF)" : "") + "</p>\n";
  if (!notice.empty()) h += "<p class=\"meta\">Notice: <span class=\"notice\">" + html_escape(notice) + "</span></p>\n";
  if (!data.remarks.empty()) {
    h += "<pre class=\"remarks\">";
    for (const std::string& line : data.remarks) h += html_escape(line) + "\n";
    h += "</pre>\n";
  }
  const char* cls = r.status == zelbaros::Status::Finished ? "finished" : "stopped";
  h += "<div class=\"outcome " + std::string(cls) + "\" id=\"outcome\"><b>Outcome:</b> " +
       status_text(r.status) + " (exit status " + std::to_string(static_cast<int>(r.status)) +
       "), " + std::to_string(r.passes.size()) + " blocks of the iteration map";
  if (r.status != zelbaros::Status::Finished)
    h += ".<br><b>Message:</b> <code>" + html_escape(r.stop.message) + "</code>" +
         (r.stop.support > 0 ? " (support " + std::to_string(r.stop.support) + ")" : "");
  h += ".</div>\n";

  h += "<h2>Rotor</h2>\n" + figure_rotor(data);
  if (!r.nodes.empty()) h += figure_deflection(data, r);
  for (std::size_t s = 1; s <= r.bearings.size(); ++s) {
    const int k = static_cast<int>(s);
    h += "<h2>Support " + std::to_string(s) + " (node " + std::to_string(data.supports[s - 1].NWP) +
         ")</h2>\n<div class=\"bearing\">" + figure_bore(data, r, k) + "<div class=\"side\">";
    const zelbaros::BearingResult& b = r.bearings[s - 1];
    const zelbaros::BearingData& bd = data.supports[s - 1].bearing;
    h += "<p>D = " + num(bd.D * 1e3, 5) + " mm, LB = " + num(bd.LB * 1e3, 5) + " mm, C = " +
         num(bd.C * 1e6, 5) + " &#181;m, " + std::to_string(bd.NSEG) + " lobe(s), ETA = " +
         num(bd.ETA, 4) + " Pa s, supply " + num(bd.PZ * 1e-3, 4) + " kPa.</p><p>EPS = " +
         num(b.EPS, 5) + ", GAM = " + num(b.chi.GAM, 5) + "&#176;, load " +
         num(std::hypot(b.WX, b.WY), 5) + " N, minimum film " + num(b.chi.HMIN * 1e6, 4) +
         " &#181;m (admissible " + num(bd.HLIM * 1e6, 4) + " &#181;m), peak pressure " +
         num(b.chi.PMAX * 1e-6, 4) + " MPa, friction power " + num(b.chi.GM, 4) +
         " kW, oil flow " + num(b.chi.QC * 6e4, 4) + " l/min.</p></div></div>\n";
    h += figure_pressure_map(data, r, k) + figure_pressure_profile(data, r, k);
  }
  h += "<h2>Convergence</h2>\n" + figure_convergence(data, r) + pass_table(r);
  h += results_tables(data, r);
  h += "<div id=\"hover\"></div>\n<script>" + std::string(kScript) + "</script>\n</main></body></html>\n";
  return h;
}

}  // namespace report
