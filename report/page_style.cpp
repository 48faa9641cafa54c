// page_style: the page's style sheet: one column that reads on a laptop
// screen and prints on A4.
#include "report/page.hpp"

namespace report {

// The view refers to a raw string literal with static storage, so it stays valid for the whole
// program and can be kept or appended to a page without a copy being made here. The sheet's class
// names are the ones the SVG builders write: "fig" on figure's element; "grid", "tick", "frame"
// and "title" on what axes draws. Line classes line-x and line-y use #1f77b4 and #d62728, the
// first two colours of series_colour.
std::string_view page_style() {
  // The CSS delimiter lets quotes and backslashes stand unescaped, and the text starts with a line
  // break. The bearing block is a grid of a column of at most 420px beside the rest; below 760px
  // it becomes one column, and in print it is split 42% to 58%. #hover is fixed and ignores
  // pointer events, so the tip never takes the mouse from the element under it. Print sets A4 with
  // 12mm margins, hides the tip and keeps figures and tables from breaking across pages.
  return R"CSS(
:root{color-scheme:light}
body{font:14px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,Helvetica,Arial,sans-serif;color:#1a1a1a;margin:0;background:#f6f6f4}
main{max-width:1000px;margin:0 auto;padding:16px 20px 40px;background:#fff}
h1{font-size:22px;margin:4px 0 2px}h2{font-size:17px;margin:22px 0 8px;border-bottom:1px solid #ccc}
.meta{color:#444;margin:0 0 8px}.meta code{background:#f0f0f0;padding:0 4px}
pre.remarks{background:#f7f7f7;border:1px solid #e2e2e2;padding:6px 8px;font-size:12px;overflow-x:auto;white-space:pre-wrap}
.outcome{padding:8px 12px;border-radius:4px;margin:10px 0}
.outcome.finished{background:#e8f5e9;border:1px solid #a5d6a7}
.outcome.stopped,.outcome.refused{background:#fdecea;border:1px solid #f5a9a3}
.advice{white-space:pre-wrap;margin:0 0 10px;padding:0 12px}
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
svg .hmin line{stroke:#e65100;stroke-width:2.5}svg .hmin line.leader{stroke-width:1;stroke-dasharray:2 2}svg .rotation path{fill:none;stroke:#2e7d32;stroke-width:2}svg marker.rot path{fill:#2e7d32}svg .rotation text{fill:#2e7d32;font-size:15px;font-weight:600}svg .hmin circle{fill:#e65100}
svg .peak circle{fill:none;stroke:#fff;stroke-width:2}svg .peak path{stroke:#fff;stroke-width:1.5}
svg .peak-label{fill:#fff;font-weight:600;paint-order:stroke;stroke:#000;stroke-width:2.5px}
svg .profile{fill:none;stroke:#3d5a80;stroke-width:2}svg .profile-dots circle{fill:#3d5a80}
svg .limit{fill:none;stroke:#888;stroke-dasharray:5 4}svg .search-path{fill:none;stroke:#3d5a80;stroke-width:1.2}
svg .search-point{fill:#3d5a80}svg .search-start{fill:#2e7d32}svg .search-end{stroke:#c62828;stroke-width:3}
svg .ring{fill:none;stroke:#ddd}svg .iso-step{stroke:#bbb;stroke-width:1}
svg .series-fi{stroke:#1f77b4}svg .series-gam{stroke:#6a1b9a}svg .series-eps{stroke:#2e7d32}
svg .mark.series-fi{fill:#1f77b4}svg .mark.series-gam{fill:#fff;stroke:#6a1b9a;stroke-width:1.5}svg .mark.series-eps{fill:#2e7d32;stroke:none}
.stop-help{background:#fffaf0;border:1px solid #f0d9a8;padding:2px 14px 6px;border-radius:4px}
.search-map summary{cursor:pointer;margin:4px 0}.stop-help h2{border:none}.stop-help pre{background:#f5f5f5;padding:6px 8px;overflow-x:auto}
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
)CSS";
}

}  // namespace report
