// pass_table: the iteration map as a table: every block's journal positions
// and reactions, the block a stopped run ended after included.
#include <cmath>
#include <string>

#include "report/page.hpp"
#include "report/report.hpp"

namespace zelbaros::report {

// An empty string when there are no passes. Block numbers start at 0 and support numbers at 1.
std::string pass_table(const zelbaros::RunResult& r) {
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
      // Only the first support row of a block gets the "block" class and the block and ITERG
      // cells; ITERG is marked " final" on the final pass. UX and UY are turned from metres into
      // micrometres with four digits, and GAM into degrees.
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

}  // namespace zelbaros::report
