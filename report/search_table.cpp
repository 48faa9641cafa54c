// search_table: the map of the bearing search in which a run stopped, one row
// per evaluation, as the console and .SLD show it.
#include <string>

#include "report/page.hpp"
#include "report/report.hpp"

namespace zelbaros::report {

std::string search_table(const zelbaros::RunResult& r) {
  // A run with no recorded search gives no table at all, not an empty one.
  if (r.stop_search.empty()) return {};
  // The count in the summary is the number of rows that follow, one per evaluation.
  std::string t =
      "<details class=\"search-map\"><summary>The map of this search as a table (" +
      std::to_string(r.stop_search.size()) + " evaluations)</summary><table id=\"tab-search\"><caption>Map of the search that stopped: every evaluation "
      "(ISO eccentricity step, ITG attitude correction, FI direction of the film force, "
      "WX, WY the film force)</caption><thead><tr><th>#</th><th>support</th><th>ISO</th>"
      "<th>ITG</th><th>FI [&#176;]</th><th>EPS</th><th>GAM [&#176;]</th><th>WX [N]</th>"
      "<th>WY [N]</th></tr></thead><tbody>";
  for (std::size_t k = 0; k < r.stop_search.size(); ++k) {
    const zelbaros::SearchStep& e = r.stop_search[k];
    // The # column counts evaluations from 1 in recording order. The support, ISO and ITG columns
    // are integers, and the angles and forces go through num with precision 5.
    t += "<tr><td>" + std::to_string(k + 1) + "</td><td>" + std::to_string(e.support) +
         "</td><td>" + std::to_string(e.ISO) + "</td><td>" + std::to_string(e.ITG) + "</td><td>" +
         num(e.FI, 5) + "</td><td>" + num(e.EPS, 5) + "</td><td>" + num(e.GAM, 5) + "</td><td>" +
         num(e.WX, 5) + "</td><td>" + num(e.WY, 5) + "</td></tr>";
  }
  return t + "</tbody></table></details>\n";
}

}  // namespace zelbaros::report
