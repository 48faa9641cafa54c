// The page's tables: reactions, journal positions, film coefficients and
// static characteristics of every support; the iteration map; the map of the
// bearing search in which a run stopped.
#include <cmath>
#include <string>

#include "report/page.hpp"
#include "report/report.hpp"

namespace zelbaros::report {

// results_tables: the page's tables: reactions, journal positions, film
// coefficients and static characteristics of every support.
namespace {

// Wraps each cell in the given tag ("th" for a header row). Cells go in unescaped, so callers pass
// only numbers from num or fixed markup such as &#176;. The cell count is not checked against the
// header.
std::string row(std::initializer_list<std::string> cells, const char* tag = "td") {
  std::string s = "<tr>";
  for (const std::string& c : cells) s += std::string("<") + tag + ">" + c + "</" + tag + ">";
  return s + "</tr>";
}

}  // namespace

// A run without bearing results gets no table section at all: an empty string, not empty tables.
// The four tables keep fixed ids (tab-reactions, tab-positions, tab-coefficients,
// tab-characteristics).
std::string results_tables(const zelbaros::CaseData& data, const zelbaros::RunResult& r) {
  (void)data;
  if (r.bearings.empty()) return {};
  // Degrees per radian, with pi taken as 4·atan(1); for example, a GAM of 0.5 rad is shown as
  // 28.6479 at six digits.
  const double deg = 180.0 / (4.0 * std::atan(1.0));
  std::string t;
  t += "<section class=\"tables\"><h2>Tables</h2>";
  t += "<table id=\"tab-reactions\"><caption>Support reactions [N]</caption><thead>" +
       row({"support", "node", "QX", "QY"}, "th") + "</thead><tbody>";
  // Rows follow r.reactions, not r.bearings, and read the node from data.supports[s].NWP. So
  // data.supports must hold at least as many entries as r.reactions. Supports are numbered from 1.
  for (std::size_t s = 0; s < r.reactions.size(); ++s)
    t += row({std::to_string(s + 1), std::to_string(data.supports[s].NWP),
              num(r.reactions[s][0], 6), num(r.reactions[s][1], 6)});
  t += "</tbody></table>";

  t += "<table id=\"tab-positions\"><caption>Journal positions and loads</caption><thead>" +
       row({"support", "EPS", "GAM [&#176;]", "x [&#181;m]", "y [&#181;m]", "WX [N]", "WY [N]",
            "residual [N]"},
           "th") +
       "</thead><tbody>";
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const zelbaros::BearingResult& b = r.bearings[s];
    // GAM is turned from radians into degrees and x, y from metres into micrometres (2.5e-5 m
    // shows as 25). The residual gets only three significant digits.
    t += row({std::to_string(s + 1), num(b.EPS, 6), num(b.GAM * deg, 6), num(b.x * 1e6, 6),
              num(b.y * 1e6, 6), num(b.WX, 6), num(b.WY, 6), num(b.residual, 3)});
  }
  t += "</tbody></table>";

  // Only the caption speaks of the sign change; the cells below are the coefficients as stored,
  // not their negatives.
  t += "<table id=\"tab-coefficients\"><caption>Film coefficients as .GAB gives them: "
       "derivatives of the film force on the journal, GAMij = &#8706;Fi/&#8706;xj [N/m], "
       "BETAij = &#8706;Fi/&#8706;vj [N s/m] (1: x, 2: y). A bearing element&#8217;s stiffness "
       "and damping (F = &minus;K x &minus; C &#7819;, as in the sweep tables) are their "
       "negatives: kxx = &minus;GAM11, &#8230;, cyy = &minus;BETA22.</caption><thead>" +
       row({"support", "GAM11", "GAM12", "GAM21", "GAM22", "BETA11", "BETA12", "BETA21",
            "BETA22"},
           "th") +
       "</thead><tbody>";
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const zelbaros::BearingResult& b = r.bearings[s];
    // K and B are read row by row, [0..3] as 11, 12, 21, 22, each to five significant digits.
    t += row({std::to_string(s + 1), num(b.K[0], 5), num(b.K[1], 5), num(b.K[2], 5),
              num(b.K[3], 5), num(b.B[0], 5), num(b.B[1], 5), num(b.B[2], 5), num(b.B[3], 5)});
  }
  t += "</tbody></table>";

  t += "<table id=\"tab-characteristics\"><caption>Static characteristics</caption><thead>" +
       row({"support", "EPS", "GAM [&#176;]", "FI [&#176;]", "GM [kW]", "QC [m&#179;/s]",
            "PMAX [Pa]", "HMIN [&#181;m]"},
           "th") +
       "</thead><tbody>";
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const zelbaros::Characteristics& c = r.bearings[s].chi;
    // Unlike the positions table, GAM and FI go out as stored, with no ×deg. Only HMIN is scaled,
    // from metres to micrometres.
    t += row({std::to_string(s + 1), num(c.EPS, 5), num(c.GAM, 6), num(c.FI, 6), num(c.GM, 5),
              num(c.QC, 5), num(c.PMAX, 5), num(c.HMIN * 1e6, 5)});
  }
  t += "</tbody></table></section>\n";
  return t;
}

// pass_table: the iteration map as a table: every block's journal positions
// and reactions, the block a stopped run ended after included.
std::string pass_table(const zelbaros::RunResult& r) {
  // No passes, no table: the caller gets an empty string.
  if (r.passes.empty()) return {};
  const double deg = 180.0 / (4.0 * std::atan(1.0));
  std::string t =
      "<table id=\"tab-passes\"><caption>Iteration map: every block of the global loop</caption>"
      "<thead><tr><th>block</th><th>ITERG</th><th>support</th><th>EPS</th><th>GAM [&#176;]</th>"
      "<th>UX [&#181;m]</th><th>UY [&#181;m]</th><th>QX [N]</th><th>QY [N]</th></tr></thead><tbody>";
  for (std::size_t k = 0; k < r.passes.size(); ++k) {
    const zelbaros::Pass& p = r.passes[k];
    for (std::size_t s = 0; s < p.supports.size(); ++s) {
      const zelbaros::SupportState& st = p.supports[s];
      // The first row of each block carries class "block" (a 2px top border in the style sheet),
      // the block number from 0, and ITERG with " final" added for the final pass. Later rows
      // leave those cells empty. For example, 3 passes of 2 supports give 6 rows, with borders on
      // rows 1, 3 and 5.
      t += "<tr" + std::string(s == 0 ? " class=\"block\"" : "") + "><td>" +
           (s == 0 ? std::to_string(k) : std::string()) + "</td><td>" +
           (s == 0 ? std::to_string(p.ITERG) + (p.final ? " final" : "") : std::string()) +
           "</td><td>" + std::to_string(s + 1) + "</td><td>" + num(st.EPS, 5) + "</td><td>" +
           num(st.GAM * deg, 6) + "</td><td>" + num(st.UX * 1e6, 4) + "</td><td>" +
           num(st.UY * 1e6, 4) + "</td><td>" + num(st.QX, 5) + "</td><td>" + num(st.QY, 5) +
           "</td></tr>";
    }
  }
  return t + "</tbody></table>\n";
}

// search_table: the map of the bearing search in which a run stopped, one row
// per evaluation, as the console and .SLD show it.
std::string search_table(const zelbaros::RunResult& r) {
  if (r.stop_search.empty()) return {};
  // The table sits inside a details element, so it is collapsed until opened; the summary gives
  // the evaluation count.
  std::string t =
      "<details class=\"search-map\"><summary>The map of this search as a table (" +
      std::to_string(r.stop_search.size()) + " evaluations)</summary><table id=\"tab-search\"><caption>Map of the search that stopped: every evaluation "
      "(ISO eccentricity step, ITG attitude correction, FI direction of the film force, "
      "WX, WY the film force)</caption><thead><tr><th>#</th><th>support</th><th>ISO</th>"
      "<th>ITG</th><th>FI [&#176;]</th><th>EPS</th><th>GAM [&#176;]</th><th>WX [N]</th>"
      "<th>WY [N]</th></tr></thead><tbody>";
  for (std::size_t k = 0; k < r.stop_search.size(); ++k) {
    const zelbaros::SearchStep& e = r.stop_search[k];
    // Evaluations are numbered from 1. FI and GAM are printed as stored, with no degree
    // conversion, unlike in the positions table.
    t += "<tr><td>" + std::to_string(k + 1) + "</td><td>" + std::to_string(e.support) +
         "</td><td>" + std::to_string(e.ISO) + "</td><td>" + std::to_string(e.ITG) + "</td><td>" +
         num(e.FI, 5) + "</td><td>" + num(e.EPS, 5) + "</td><td>" + num(e.GAM, 5) + "</td><td>" +
         num(e.WX, 5) + "</td><td>" + num(e.WY, 5) + "</td></tr>";
  }
  return t + "</tbody></table></details>\n";
}

}  // namespace zelbaros::report
