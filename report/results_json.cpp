// A run as JSON: the one serialiser of a RunResult's pieces (the program, the
// outcome with its enums by name, the bearings, the counters), the result file
// made of them with its non-finite numbers as null and a note, and the same
// numbers spelt as text for the parts of a job directory.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report.hpp"
#include "zelbaros/version.hpp"

namespace zelbaros::report {

// Units are SI and named in the field names where a reader could doubt them
// (_m, _N, _Pa, _rad, _deg, ...); names in capitals are those of the case
// files and the reports. First the pieces that only the result file holds:
// the case, the passes and the pressure fields.
namespace {

using json = nlohmann::ordered_json;

// The degree of freedom NKQ as node and direction (4n-3 x, 4n-2 rotation in
// the x plane, 4n-1 y, 4n rotation in the y plane).
json load_json(const zelbaros::Load& q) {
  static constexpr const char* kDir[] = {"x", "rotation_x", "y", "rotation_y"};
  const int n = (q.NKQ + 3) / 4;
  const int d = (q.NKQ - 1) % 4;
  return {{"NKQ", q.NKQ}, {"node", n}, {"direction", kDir[d]}, {"QQ", q.QQ}};
}

json bearing_data_json(const zelbaros::BearingData& b) {
  json segs = json::array();
  for (int i = 0; i < b.NSEG && i < 4; ++i) {
    const zelbaros::Segment& s = b.seg[static_cast<std::size_t>(i)];
    segs.push_back({{"FI1_deg", s.FI1}, {"FI2_deg", s.FI2}, {"OFF1", s.OFF1}, {"OFF2", s.OFF2},
                    {"NPTS", s.NPTS}});
  }
  return {{"X0_m", b.X0},     {"Y0_m", b.Y0},     {"ETA_Pa_s", b.ETA}, {"D_m", b.D},
          {"LB_m", b.LB},     {"C_m", b.C},       {"NSEG", b.NSEG},    {"HLIM_m", b.HLIM},
          {"segments", segs}, {"PZ_Pa", b.PZ},    {"NZ", b.NZ},        {"ACC", b.ACC},
          {"IMAX", b.IMAX},   {"DEPS", b.DEPS},   {"TOLW", b.TOLW},    {"ISOM", b.ISOM},
          {"TOLG_deg", b.TOLG}, {"ITGMAX", b.ITGMAX}, {"RELAX", b.RELAX}};
}

json case_json(const zelbaros::CaseData& d, const std::string& notice) {
  json elements = json::array();
  for (const zelbaros::Element& e : d.elements)
    elements.push_back({{"L_m", e.L}, {"DZM_m", e.DZM}, {"DWM_m", e.DWM}, {"DZB_m", e.DZB},
                        {"DWB_m", e.DWB}});
  json loads = json::array();
  for (const zelbaros::Load& q : d.loads) loads.push_back(load_json(q));
  json supports = json::array();
  for (const zelbaros::Support& s : d.supports)
    supports.push_back({{"NWP", s.NWP},
                        {"EPS0", s.EPS0},
                        {"GAM0_deg", s.GAM0},
                        {"GAF", s.GAF},
                        {"bearing", bearing_data_json(s.bearing)}});
  return {{"NAZWA", d.NAZWA},   {"notice", notice},   {"remarks", d.remarks},
          {"IGAF", d.IGAF},     {"IBELKA", d.IBELKA}, {"OBR_rpm", d.OBR},
          {"E_Pa", d.E},        {"RO_kg_m3", d.RO},   {"NU", d.NU},
          {"elements", elements}, {"loads", loads},   {"supports", supports},
          {"RELAXG", d.RELAXG}, {"RTOL", d.RTOL},     {"ATOL_N", d.ATOL},
          {"ITERGM", d.ITERGM}};
}

json pass_json(const zelbaros::Pass& p) {
  json sup = json::array();
  for (const zelbaros::SupportState& s : p.supports)
    sup.push_back({{"EPS", s.EPS}, {"GAM_rad", s.GAM}, {"UFX_m", s.UFX}, {"UFY_m", s.UFY},
                   {"UX_m", s.UX}, {"UY_m", s.UY}, {"QX_N", s.QX}, {"QY_N", s.QY}});
  return {{"ITERG", p.ITERG}, {"final", p.final}, {"supports", sup}};
}

json field_json(const zelbaros::SegmentField& f) {
  // One row per axial position, NFI1 values each; every array made at its size.
  json::array_t rows(static_cast<std::size_t>(f.NZ1));
  for (int j = 0; j < f.NZ1; ++j) {
    const auto* first = f.p.data() + static_cast<std::size_t>(f.NFI1) * static_cast<std::size_t>(j);
    rows[static_cast<std::size_t>(j)] = json::array_t(first, first + f.NFI1);
  }
  return {{"NFI1", f.NFI1}, {"NZ1", f.NZ1}, {"phi_rad", f.phi}, {"z_m", f.z},
          {"h_m", f.h},     {"p_Pa", std::move(rows)}};
}

}  // namespace

// The pieces of a run, each written once: the result file, the sweep JSON and
// the parts of a job directory are made of them.

json program_json() { return {{"name", "zelbaros"}, {"version", ZELBAROS_VERSION}}; }

json outcome_json(const zelbaros::RunResult& r, OutcomeDetail detail) {
  json stop = nullptr;
  if (r.status != zelbaros::Status::Finished) {
    stop = {{"kind", zelbaros::stop_kind_name(r.stop.kind)}, {"support", r.stop.support},
            {"message", r.stop.message}};
    if (detail == OutcomeDetail::Full) {
      json search = json::array();
      for (const zelbaros::SearchStep& e : r.stop_search)
        search.push_back({{"support", e.support}, {"ISO", e.ISO}, {"ITG", e.ITG}, {"FI_deg", e.FI},
                          {"EPS", e.EPS}, {"GAM_deg", e.GAM}, {"WX_N", e.WX}, {"WY_N", e.WY}});
      stop["search"] = std::move(search);
      // The Newton search's lines on what to change (English), when it has any,
      // and how the Newton steps from its start ended.
      if (!r.stop.advice.empty()) stop["advice"] = r.stop.advice;
      if (r.stop.kind == zelbaros::StopKind::NewtonNoConvergence)
        stop["newton_ending"] = zelbaros::newton_ending_name(r.stop.newton.ending);
    }
  }
  json o = {{"status", zelbaros::status_name(r.status)},
            {"exit_status", zelbaros::exit_status(r.status)}};
  if (detail == OutcomeDetail::Full) o["search"] = search_name(r.search);
  o["stop"] = std::move(stop);
  return o;
}

json thermal_json(const std::optional<zelbaros::BearingThermal>& t) {
  if (!t.has_value()) return nullptr;
  return {{"T_in_C", t->T_in},
          {"T_out_C", t->T_out},
          {"T_eff_C", t->T_eff},
          {"delta_T_K", t->delta_T},
          {"viscosity_Pa_s", t->viscosity},
          {"inflow_m3_per_s", t->inflow},
          {"side_flow_m3_per_s", t->side_flow},
          {"supply_flow_m3_per_s", t->supply_flow},
          {"friction_W", t->friction},
          {"passes", t->passes}};
}

json bearing_json(int support, const zelbaros::BearingResult& b) {
  json segs = json::array();
  for (const zelbaros::SegmentField& f : b.segments) segs.push_back(field_json(f));
  const zelbaros::Characteristics& c = b.chi;
  const zelbaros::ElementCoefficients e = zelbaros::rotordynamic_coefficients(b);
  return {{"support", support},
          {"EPS", b.EPS},
          {"GAM_rad", b.GAM},
          {"x_m", b.x},
          {"y_m", b.y},
          {"WX_N", b.WX},
          {"WY_N", b.WY},
          {"residual_N", b.residual},
          // The .GAB values: derivatives of the film force on the journal.
          {"GAM_N_per_m",
           {{"GAM11", b.K[0]}, {"GAM12", b.K[1]}, {"GAM21", b.K[2]}, {"GAM22", b.K[3]}}},
          {"BETA_N_s_per_m",
           {{"BETA11", b.B[0]}, {"BETA12", b.B[1]}, {"BETA21", b.B[2]}, {"BETA22", b.B[3]}}},
          // The same as a bearing element's K and C (F = -K x - C xdot), as the
          // sweep tables give them: each the negative of its .GAB entry.
          {"stiffness_N_per_m", {{"kxx", e.kxx}, {"kxy", e.kxy}, {"kyx", e.kyx}, {"kyy", e.kyy}}},
          {"damping_N_s_per_m", {{"cxx", e.cxx}, {"cxy", e.cxy}, {"cyx", e.cyx}, {"cyy", e.cyy}}},
          {"characteristics",
           {{"EPS", c.EPS}, {"GAM_deg", c.GAM}, {"FI_deg", c.FI}, {"GM_kW", c.GM},
            {"QC_m3_per_s", c.QC}, {"PMAX_Pa", c.PMAX}, {"HMIN_m", c.HMIN}}},
          {"segments", segs},
          // The heat balance of a run at the running temperature, else null.
          {"thermal", thermal_json(b.thermal)}};
}

json counters_json(const zelbaros::Counters& c) {
  return {{"sweeps", c.sweeps}, {"node_updates", c.node_updates}, {"evaluations", c.evaluations}};
}

// The names of the enums (those of the public header) and back: a name is
// looked up among the names of every value, so a value added to an enum is
// read back as soon as it has its name.
namespace {

template <class E>
bool named(std::string_view name, const char* (*name_of)(E), E& out) {
  // Values beyond the last one have the name of a value before them (the
  // tables' fallback), so the first value of each name is the one meant.
  for (int k = 0; k < 256; ++k)
    if (name == name_of(static_cast<E>(k))) {
      out = static_cast<E>(k);
      return true;
    }
  return false;
}

}  // namespace

const char* search_name(zelbaros::Search s) {
  return s == zelbaros::Search::Newton ? "newton" : "standard";
}
bool status_named(std::string_view name, zelbaros::Status& out) {
  return named(name, &zelbaros::status_name, out);
}
bool stop_kind_named(std::string_view name, zelbaros::StopKind& out) {
  return named(name, &zelbaros::stop_kind_name, out);
}
bool search_named(std::string_view name, zelbaros::Search& out) {
  return named(name, &search_name, out);
}

// results_json: the run as the JSON result file (schema version kSchemaVersion).
json results_json(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                  const std::string& notice) {
  json j;
  j["schema_version"] = kSchemaVersion;
  j["program"] = program_json();
  j["case"] = case_json(data, notice);
  j["outcome"] = outcome_json(r, OutcomeDetail::Full);
  json passes = json::array();
  for (const zelbaros::Pass& p : r.passes) passes.push_back(pass_json(p));
  j["passes"] = std::move(passes);
  json nodes = json::array();
  for (std::size_t n = 0; n < r.nodes.size(); ++n) {
    const zelbaros::NodeResult& u = r.nodes[n];
    nodes.push_back({{"node", n + 1}, {"UX_m", u.UX}, {"FX_rad", u.FX}, {"UY_m", u.UY},
                     {"FY_rad", u.FY}});
  }
  j["nodes"] = std::move(nodes);
  json reactions = json::array();
  for (std::size_t s = 0; s < r.reactions.size(); ++s)
    reactions.push_back(
        {{"support", s + 1}, {"QX_N", r.reactions[s][0]}, {"QY_N", r.reactions[s][1]}});
  j["reactions"] = std::move(reactions);
  json bearings = json::array();
  for (std::size_t s = 0; s < r.bearings.size(); ++s)
    bearings.push_back(bearing_json(static_cast<int>(s) + 1, r.bearings[s]));
  j["bearings"] = std::move(bearings);
  j["counters"] = counters_json(r.counters);
  json notes = json::array();
  null_non_finite(j, notes);
  j["notes"] = std::move(notes);
  return j;
}

// null_non_finite: JSON has no NaN or infinity; such a number becomes null and
// a note says where it was and what it was.
namespace {

// A key as a JSON pointer token: "~" is "~0", "/" is "~1".
std::string pointer_token(const std::string& key) {
  std::string t;
  for (char ch : key) {
    if (ch == '~') t += "~0";
    else if (ch == '/') t += "~1";
    else t.push_back(ch);
  }
  return t;
}

// The walk keeps the path as a stack of keys and indices; the pointer text is
// formed only for a value that is not finite.
struct Step {
  const std::string* key;  // null: an array index
  std::size_t index;
};

using Json = nlohmann::ordered_json;

bool finite_number(const Json& j) {
  const double* v = j.get_ptr<const double*>();  // null unless a floating-point number
  return v == nullptr || std::isfinite(*v);
}

void walk(Json& j, Json& notes, const std::string& at, std::vector<Step>& path) {
  if (!finite_number(j)) {
    const double v = *j.get_ptr<const double*>();
    std::string p = at;
    for (const Step& s : path)
      p += "/" + (s.key != nullptr ? pointer_token(*s.key) : std::to_string(s.index));
    notes.push_back({{"at", p}, {"value", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf")}});
    j = nullptr;
  } else if (Json::array_t* a = j.get_ptr<Json::array_t*>()) {
    // Most arrays hold finite numbers only: the path grows only where needed.
    for (std::size_t i = 0; i < a->size(); ++i) {
      Json& e = (*a)[i];
      if (finite_number(e) && !e.is_structured()) continue;
      path.push_back({nullptr, i});
      walk(e, notes, at, path);
      path.pop_back();
    }
  } else if (Json::object_t* o = j.get_ptr<Json::object_t*>()) {
    for (auto& [key, value] : *o) {
      if (finite_number(value) && !value.is_structured()) continue;
      path.push_back({&key, 0});
      walk(value, notes, at, path);
      path.pop_back();
    }
  }
}

}  // namespace

void null_non_finite(nlohmann::ordered_json& j, nlohmann::ordered_json& notes,
                     const std::string& at) {
  std::vector<Step> path;
  walk(j, notes, at, path);
}

// spell_non_finite: the parts of a job directory keep every double, a
// non-finite one as its text.
void spell_non_finite(nlohmann::ordered_json& j) {
  if (!finite_number(j)) {
    const double v = *j.get_ptr<const double*>();
    j = std::string(std::signbit(v) ? "-" : "") + (std::isnan(v) ? "nan" : "inf");
  } else if (j.is_structured()) {
    for (Json& e : j) spell_non_finite(e);
  }
}

}  // namespace zelbaros::report
