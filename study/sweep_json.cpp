// sweep_json: the sweep table as JSON, with the frame and units written in.
//
// The conventions of the program's other JSON: numbers as the shortest text
// that reads back as the computed double (a non-finite one as null), field
// names ending in their unit, supports and nodes numbered from 1, x
// horizontal and y vertical upward. The per-support fields carry the names of
// the CSV columns.
#include <nlohmann/json.hpp>

#include "study/study.hpp"
#include "zelbaros/version.hpp"

namespace zelbaros::study {

// Points keep their input order here. Each point carries its speed, outcome and pass count, and a
// finished one also carries one row per support.
std::string sweep_json(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points) {
  using nlohmann::ordered_json;
  // ordered_json keeps insertion order, so keys appear in the file in the order they are set
  // below.
  ordered_json doc;
  doc["program"] = {{"name", "zelbaros"}, {"version", ZELBAROS_VERSION}};
  doc["case"] = {{"NAZWA", data.NAZWA}};
  doc["frame"] =
      "force on the journal F = -K x - C xdot; x horizontal, y vertical upward; the shaft "
      "turns from x towards y (counter-clockwise seen with x to the right and y up); journal "
      "centre measured from the bearing centre; angles from x towards y";
  doc["units"] = {{"kxx kxy kyx kyy", "N/m"}, {"cxx cxy cyx cyy", "N s/m"},
                  {"frequency", "rad/s"}};
  // The housing units and the series-structure description are written only when IGAF is 2.
  // Otherwise the structure is reported as rigid and no housing fields appear.
  if (data.IGAF == 2) {
    doc["units"]["housing_kxx housing_kxy housing_kyx housing_kyy"] = "N/m";
    doc["units"]["housing_cxx housing_cxy housing_cyx housing_cyy"] = "N s/m";
    doc["support_structure"] =
        "force of the structure on the housing F = -K u - C udot (u: the housing's "
        "displacement); in series with the film: journal - film - housing - structure - ground";
  } else {
    doc["support_structure"] = "rigid";
  }
  // Search is "newton" as soon as any single point used Newton. It is "standard" only if none did,
  // including when there are no points.
  bool newton = false;
  for (const SweepPoint& pt : points)
    if (pt.result.search == zelbaros::Search::Newton) newton = true;
  doc["search"] = newton ? "newton" : "standard";
  ordered_json list = ordered_json::array();
  for (const SweepPoint& pt : points) {
    const zelbaros::RunResult& r = pt.result;
    ordered_json p;
    p["speed_rpm"] = pt.OBR;
    p["speed_rad_s"] = angular_speed(pt.OBR);
    // started_from_rpm appears only for a positive start_OBR. A zero or negative one leaves the
    // key out.
    if (pt.start_OBR > 0.0) p["started_from_rpm"] = pt.start_OBR;
    ordered_json outcome;
    outcome["status"] = zelbaros::status_name(r.status);
    outcome["exit_status"] = zelbaros::exit_status(r.status);
    // A finished point has stop as null. Any other status writes the stop's kind, support and
    // message.
    if (r.status == zelbaros::Status::Finished) {
      outcome["stop"] = nullptr;
    } else {
      outcome["stop"] = {{"kind", zelbaros::stop_kind_name(r.stop.kind)},
                         {"support", r.stop.support},
                         {"message", r.stop.message}};
    }
    p["outcome"] = std::move(outcome);
    // passes is the ITERG of the last recorded pass, or 0 when no pass was recorded.
    p["passes"] = r.passes.empty() ? 0 : r.passes.back().ITERG;
    ordered_json sup = ordered_json::array();
    // A point that did not finish has an empty supports array.
    if (r.status == zelbaros::Status::Finished) {
      // One entry per support of the case, whatever the results hold.
      for (std::size_t s = 0; s < r.bearings.size() && s < data.supports.size(); ++s) {
        const zelbaros::BearingResult& b = r.bearings[s];
        const Coefficients c = coefficients(b);
        ordered_json row = {{"support", s + 1},
                            {"node", data.supports[s].NWP},
                            {"eccentricity_ratio", b.EPS},
                            {"attitude_deg", attitude_deg(b.chi.GAM)},
                            {"x_m", b.x},
                            {"y_m", b.y},
                            {"load_x_N", b.WX},
                            {"load_y_N", b.WY},
                            {"friction_power_W", b.chi.GM * 1000.0},
                            {"flow_m3_per_s", b.chi.QC},
                            {"peak_pressure_Pa", b.chi.PMAX},
                            {"min_film_m", b.chi.HMIN},
                            {"kxx", c.kxx}, {"kxy", c.kxy}, {"kyx", c.kyx}, {"kyy", c.kyy},
                            {"cxx", c.cxx}, {"cxy", c.cxy}, {"cyx", c.cyx}, {"cyy", c.cyy},
                            {"frequency", angular_speed(pt.OBR)}};
        // update appends the housing keys after frequency, keeping the CSV's column order.
        if (data.IGAF == 2) {
          const Coefficients h = housing_coefficients(data.supports[s]);
          row.update({{"housing_kxx", h.kxx}, {"housing_kxy", h.kxy}, {"housing_kyx", h.kyx},
                      {"housing_kyy", h.kyy}, {"housing_cxx", h.cxx}, {"housing_cxy", h.cxy},
                      {"housing_cyx", h.cyx}, {"housing_cyy", h.cyy}});
        }
        sup.push_back(std::move(row));
      }
    }
    p["supports"] = std::move(sup);
    list.push_back(std::move(p));
  }
  doc["points"] = std::move(list);
  // The file is indented by one space per level and not forced to ASCII. replace puts U+FFFD in
  // place of invalid UTF-8 instead of throwing, and nlohmann writes a NaN as null.
  return doc.dump(1, ' ', false, ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace zelbaros::study
