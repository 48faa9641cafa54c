// sweep_csv: the sweep table, one row per speed and support, for rotordynamic codes.
#include <sstream>

#include "study/study.hpp"

namespace zelbaros::study {

// Each point gives one row for every support of the case, in the order of the points as given.
// Every row has the header's 33 fields: 19 values, 8 housing cells, 4 thermal-free...
std::string sweep_csv(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  std::ostringstream out;
  out << "speed_rpm,speed_rad_s,support,node,outcome,eccentricity_ratio,attitude_deg,x_m,y_m,"
         "load_x_N,load_y_N,friction_power_W,flow_m3_per_s,peak_pressure_Pa,min_film_m,"
         "kxx,kxy,kyx,kyy,cxx,cxy,cyx,cyy,frequency,housing_kxx,housing_kxy,housing_kyx,"
         "housing_kyy,housing_cxx,housing_cxy,housing_cyx,housing_cyy,message\n";
  for (const SweepPoint& pt : points) {
    const double w = angular_speed(pt.OBR);
    const bool finished = pt.result.status == zelbaros::Status::Finished;
    // The loop runs over the case's supports, not the results, so a finished point with fewer
    // bearing results still gives a row for each support, numbered from 1.
    for (std::size_t s = 0; s < data.supports.size(); ++s) {
      out << number_text(pt.OBR) << ',' << number_text(w) << ',' << s + 1 << ','
          << data.supports[s].NWP << ',' << zelbaros::status_name(pt.result.status);
      // A finished point without a result for this support takes the else branch, with empty
      // values and its stop message.
      if (finished && s < pt.result.bearings.size()) {
        const zelbaros::BearingResult& b = pt.result.bearings[s];
        const Coefficients c = coefficients(b);
        // The order matches the header. w also fills the frequency column.
        for (double v : {b.EPS, attitude_deg(b.chi.GAM), b.x, b.y, b.WX, b.WY,
                         b.chi.GM * 1000.0, b.chi.QC, b.chi.PMAX, b.chi.HMIN, c.kxx, c.kxy,
                         c.kyx, c.kyy, c.cxx, c.cxy, c.cyx, c.cyy, w})
          out << ',' << number_text(v);
        // The support structure: only where it deflects (IGAF = 2); empty for a rigid one.
        const Coefficients h = housing_coefficients(data.supports[s]);
        // The eight cells are written even for a rigid support, so the field count stays fixed.
        for (double v : {h.kxx, h.kxy, h.kyx, h.kyy, h.cxx, h.cxy, h.cyx, h.cyy}) {
          out << ',';
          if (data.IGAF == 2) out << number_text(v);
        }
        // The trailing comma leaves the message field empty on a finished row.
        out << ",\n";
      } else {
        // 27 empty fields, from eccentricity_ratio through housing_cyy, then the message.
        for (int k = 0; k < 27; ++k) out << ',';
        out << ',' << csv_quoted(pt.result.stop.message) << '\n';
      }
    }
  }
  return std::move(out).str();
}

}  // namespace zelbaros::study
