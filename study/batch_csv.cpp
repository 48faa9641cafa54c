// batch_csv: the comparison of a batch's cases, one row per case and bearing.
#include <cmath>
#include <limits>
#include <sstream>

#include "study/study.hpp"

namespace zelbaros::study {

namespace {

// A text field of CSV: quoted, inner quotes doubled, line ends as blanks.
std::string field(const std::string& s) {
  // Every field is wrapped in quotes, so a comma inside a name or message stays in its field; for
  // example a, b is written as "a, b".
  std::string q = "\"";
  for (char ch : s) {
    // An inner quote is doubled, so say "hi" becomes "say ""hi""", and a CSV reader turns it back
    // into one quote.
    if (ch == '"') q += "\"\"";
    else if (ch == '\n' || ch == '\r') q += ' ';
    else q += ch;
  }
  return q + "\"";
}

}  // namespace

std::string batch_csv(const std::vector<std::string>& given, const std::vector<BatchCase>& cases) {
  std::ostringstream out;
  out << "case,name,outcome,speed_rpm,support,node,eccentricity_ratio,attitude_deg,min_film_m,"
         "HLIM_m,peak_pressure_Pa,friction_power_W,flow_m3_per_s,load_x_N,load_y_N,"
         "kxx_N_per_m,kxy_N_per_m,kyx_N_per_m,kyy_N_per_m,"
         "cxx_N_s_per_m,cxy_N_s_per_m,cyx_N_s_per_m,cyy_N_s_per_m,message\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const BatchCase& c = cases[i];
    // The given name comes first when the caller supplied one for this index, otherwise the
    // directory path. The speed stays blank when no case name was gathered, because OBR is then
    // not taken from the case.
    const std::string head = field(i < given.size() ? given[i] : c.dir.string()) + "," +
                             field(c.NAZWA) + "," + zelbaros::status_name(c.status) + "," +
                             (c.NAZWA.empty() ? std::string() : number_text(c.OBR)) + ",";
    if (c.status != zelbaros::Status::Finished || c.bearings.empty()) {
      // The head holds four fields; then come 19 empty fields (support through cyy) and the
      // message as the 24th column.
      out << head << std::string(19, ',') << field(c.message) << '\n';
      continue;
    }
    for (std::size_t s = 0; s < c.bearings.size(); ++s) {
      const zelbaros::BearingResult& b = c.bearings[s];
      const Coefficients k = coefficients(b);
      const double att = attitude_deg(b.chi.GAM);
      out << head << s + 1 << ',' << (s < c.nodes.size() ? c.nodes[s] : 0);
      for (double v : {b.EPS, att, b.chi.HMIN, s < c.HLIM.size() ? c.HLIM[s] : std::numeric_limits<double>::quiet_NaN(), b.chi.PMAX,
                       b.chi.GM * 1000.0, b.chi.QC, b.WX, b.WY, k.kxx, k.kxy, k.kyx, k.kyy,
                       k.cxx, k.cxy, k.cyx, k.cyy})
        out << ',' << number_text(v);
      // The trailing comma leaves the message column empty on result rows.
      out << ",\n";
    }
  }
  return std::move(out).str();
}

}  // namespace zelbaros::study
