// The result file against the run it comes from, every field stated as a
// function of the case and the result with its unit factor (every number the
// same double), and against the fixed-format reports (the same value to the
// printed digits); the fixed-format reports and the console the same with and
// without --report; a stopped run's file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/examples.hpp"
#include "tests/support/report_run.hpp"
#include "zelbaros/version.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

using nlohmann::json;
namespace fs = std::filesystem;

// A value agrees with a printed token (F, E or fixed notation) when it lies
// within half a unit of the token's last printed digit.
bool agrees(double v, const std::string& token) {
  // The token's own number, whatever its notation; strtod reads "0.5043", "4.2579E-05" and "1241."
  // alike.
  const double printed = std::strtod(token.c_str(), nullptr);
  const std::size_t dot = token.find('.');
  const std::size_t e = token.find_first_of("Ee");
  int decimals = 0;
  // Decimals are the digits between the dot and the exponent or the end: "0.5043" has 4, so half a
  // unit is 0.5·10^(0-4) = 5e-5 and any v in [0.50425, 0.50435] agrees; "1241" and "1241." have 0,
  // giving a half unit of 0.5.
  if (dot != std::string::npos)
    decimals = static_cast<int>((e == std::string::npos ? token.size() : e) - dot - 1);
  // atoi reads the sign and digits after the E, so "E+07" gives 7 and "E-05" gives -5;
  // "4.2579E-05" then has a half unit of 0.5·10^(-5-4) = 5e-10.
  const int exponent = e == std::string::npos ? 0 : std::atoi(token.c_str() + e + 1);
  const double half_unit = 0.5 * std::pow(10.0, exponent - decimals);
  // The relative 1e-9 widens the bound by a hair, so a value lying exactly half a unit from the
  // printed one still agrees despite the rounding in strtod and pow.
  return std::fabs(v - printed) <= half_unit * (1.0 + 1e-9) + 1e-300;
}

// The whitespace-separated tokens of the records `first` .. of a report (1-based).
std::vector<std::vector<std::string>> tokens(const std::string& text, std::size_t first) {
  // One row per record that holds a token; a blank record gives no row, so row k is not always
  // record first+k.
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  // n counts every record read, blank or not, so `first` is a record number of the text and not a
  // row number.
  for (std::size_t n = 1; std::getline(in, line); ++n) {
    if (n < first) continue;
    std::istringstream l(line);
    std::vector<std::string> t;
    for (std::string w; l >> w;) t.push_back(w);
    if (!t.empty()) rows.push_back(t);
  }
  return rows;
}

// ---------------------------------------------------------------------------
// The result file, field by field

// The case and run a field of the file shows, and the indices of the arrays on
// the way to it, outermost first.
struct Place {
  // References only: a Place must not outlive the case, the run or the notice it was made from.
  const zelbaros::CaseData& data;
  const zelbaros::RunResult& run;
  const std::string& notice;
  // Pushed and popped by check_fields as it enters and leaves each array, so it holds one index
  // per * of the pattern being checked; an accessor is only valid at a depth where the indices it
  // reads exist.
  std::vector<std::size_t> i;
  const zelbaros::Support& support() const { return data.supports[i[0]]; }
  const zelbaros::BearingData& bearing() const { return support().bearing; }
  const zelbaros::Segment& lobe() const { return bearing().seg[i[1]]; }
  const zelbaros::SearchStep& step() const { return run.stop_search[i[0]]; }
  const zelbaros::SupportState& state() const { return run.passes[i[0]].supports[i[1]]; }
  const zelbaros::NodeResult& node() const { return run.nodes[i[0]]; }
  const zelbaros::BearingResult& b() const { return run.bearings[i[0]]; }
  const zelbaros::SegmentField& field() const { return b().segments[i[1]]; }
};

// One row of the table that check_fields walks the result file against, keyed by its pattern.
struct Field {
  std::string at;  // a JSON pointer, * standing for any index of an array
  // For an object member it must give an object (or null where the file writes null), since only
  // the kind is compared there.
  std::function<json(const Place&)> value;  // of a leaf; of an array its length
  // A number in the file must equal value times factor exactly, not approximately.
  double factor = 1.0;                       // from the unit of the run or the case files
  // Empty means the member is always expected; otherwise it is expected only where this returns
  // true for the Place at hand.
  std::function<bool(const Place&)> present = {};  // a member written only sometimes
};

// Wraps any callable whose result converts to json; the row gets no presence test.
template <class F>
Field f(std::string at, F value, double factor = 1.0) {
  return {std::move(at), [value](const Place& p) { return json(value(p)); }, factor};
}

// Used as the factor of the k and c rows, so each of them must be exactly the negated GAM or BETA
// value of the same index.
constexpr double kTableSign = -1.0;  // .GAB holds derivatives of the film force: F = -K x

// Every field of the result file (without the "dynamics" of a run with modes).
const std::vector<Field>& result_fields() {
  using P = const Place&;
  // Built once and kept for the whole program, so the Field pointers put into the test's table
  // stay valid.
  static const std::vector<Field> rows = [] {
    std::vector<Field> t = {
        f("/schema_version", [](P) { return 2; }),
        f("/program/name", [](P) { return "zelbaros"; }),
        f("/program/version", [](P) { return ZELBAROS_VERSION; }),
        // The case as read
        f("/case/NAZWA", [](P p) { return p.data.NAZWA; }),
        f("/case/notice", [](P p) { return p.notice; }),
        f("/case/remarks", [](P p) { return p.data.remarks.size(); }),
        f("/case/remarks/*", [](P p) { return p.data.remarks[p.i[0]]; }),
        f("/case/IGAF", [](P p) { return p.data.IGAF; }),
        f("/case/IBELKA", [](P p) { return p.data.IBELKA; }),
        f("/case/OBR_rpm", [](P p) { return p.data.OBR; }),
        f("/case/E_Pa", [](P p) { return p.data.E; }),
        f("/case/RO_kg_m3", [](P p) { return p.data.RO; }),
        f("/case/NU", [](P p) { return p.data.NU; }),
        f("/case/elements", [](P p) { return p.data.elements.size(); }),
        f("/case/elements/*/L_m", [](P p) { return p.data.elements[p.i[0]].L; }),
        f("/case/elements/*/DZM_m", [](P p) { return p.data.elements[p.i[0]].DZM; }),
        f("/case/elements/*/DWM_m", [](P p) { return p.data.elements[p.i[0]].DWM; }),
        f("/case/elements/*/DZB_m", [](P p) { return p.data.elements[p.i[0]].DZB; }),
        f("/case/elements/*/DWB_m", [](P p) { return p.data.elements[p.i[0]].DWB; }),
        f("/case/loads", [](P p) { return p.data.loads.size(); }),
        f("/case/loads/*/NKQ", [](P p) { return p.data.loads[p.i[0]].NKQ; }),
        // Node n owns the degrees of freedom 4n-3 .. 4n: x, rotation in x, y, rotation in y.
        f("/case/loads/*/node", [](P p) { return (p.data.loads[p.i[0]].NKQ - 1) / 4 + 1; }),
        f("/case/loads/*/direction",
          [](P p) {
            static const char* kDof[] = {"x", "rotation_x", "y", "rotation_y"};
            // NKQ counts degrees of freedom from 1; NKQ 7 gives node (7-1)/4+1 = 2 and direction
            // (7-1)%4 = 2, "y".
            return kDof[(p.data.loads[p.i[0]].NKQ - 1) % 4];
          }),
        f("/case/loads/*/QQ", [](P p) { return p.data.loads[p.i[0]].QQ; }),
        f("/case/supports", [](P p) { return p.data.supports.size(); }),
        f("/case/supports/*/NWP", [](P p) { return p.support().NWP; }),
        f("/case/supports/*/EPS0", [](P p) { return p.support().EPS0; }),
        f("/case/supports/*/GAM0_deg", [](P p) { return p.support().GAM0; }),
        f("/case/supports/*/GAF", [](P) { return 8; }),
        f("/case/supports/*/GAF/*", [](P p) { return p.support().GAF[p.i[1]]; }),
        f("/case/supports/*/bearing/X0_m", [](P p) { return p.bearing().X0; }),
        f("/case/supports/*/bearing/Y0_m", [](P p) { return p.bearing().Y0; }),
        f("/case/supports/*/bearing/ETA_Pa_s", [](P p) { return p.bearing().ETA; }),
        f("/case/supports/*/bearing/D_m", [](P p) { return p.bearing().D; }),
        f("/case/supports/*/bearing/LB_m", [](P p) { return p.bearing().LB; }),
        f("/case/supports/*/bearing/C_m", [](P p) { return p.bearing().C; }),
        f("/case/supports/*/bearing/NSEG", [](P p) { return p.bearing().NSEG; }),
        f("/case/supports/*/bearing/HLIM_m", [](P p) { return p.bearing().HLIM; }),
        f("/case/supports/*/bearing/segments", [](P p) { return p.bearing().NSEG; }),
        f("/case/supports/*/bearing/segments/*/FI1_deg", [](P p) { return p.lobe().FI1; }),
        f("/case/supports/*/bearing/segments/*/FI2_deg", [](P p) { return p.lobe().FI2; }),
        f("/case/supports/*/bearing/segments/*/OFF1", [](P p) { return p.lobe().OFF1; }),
        f("/case/supports/*/bearing/segments/*/OFF2", [](P p) { return p.lobe().OFF2; }),
        f("/case/supports/*/bearing/segments/*/NPTS", [](P p) { return p.lobe().NPTS; }),
        f("/case/supports/*/bearing/PZ_Pa", [](P p) { return p.bearing().PZ; }),
        f("/case/supports/*/bearing/NZ", [](P p) { return p.bearing().NZ; }),
        f("/case/supports/*/bearing/ACC", [](P p) { return p.bearing().ACC; }),
        f("/case/supports/*/bearing/IMAX", [](P p) { return p.bearing().IMAX; }),
        f("/case/supports/*/bearing/DEPS", [](P p) { return p.bearing().DEPS; }),
        f("/case/supports/*/bearing/TOLW", [](P p) { return p.bearing().TOLW; }),
        f("/case/supports/*/bearing/ISOM", [](P p) { return p.bearing().ISOM; }),
        f("/case/supports/*/bearing/TOLG_deg", [](P p) { return p.bearing().TOLG; }),
        f("/case/supports/*/bearing/ITGMAX", [](P p) { return p.bearing().ITGMAX; }),
        f("/case/supports/*/bearing/RELAX", [](P p) { return p.bearing().RELAX; }),
        f("/case/RELAXG", [](P p) { return p.data.RELAXG; }),
        f("/case/RTOL", [](P p) { return p.data.RTOL; }),
        f("/case/ATOL_N", [](P p) { return p.data.ATOL; }),
        f("/case/ITERGM", [](P p) { return p.data.ITERGM; }),
        // How the run ended
        f("/outcome/status", [](P p) { return zelbaros::status_name(p.run.status); }),
        f("/outcome/exit_status", [](P p) { return zelbaros::exit_status(p.run.status); }),
        f("/outcome/search",
          [](P p) { return p.run.search == zelbaros::Search::Newton ? "newton" : "standard"; }),
        f("/outcome/stop",
          [](P p) { return p.run.status == zelbaros::Status::Finished ? json(nullptr) : json::object(); }),
        f("/outcome/stop/kind", [](P p) { return zelbaros::stop_kind_name(p.run.stop.kind); }),
        f("/outcome/stop/support", [](P p) { return p.run.stop.support; }),
        f("/outcome/stop/message", [](P p) { return p.run.stop.message; }),
        f("/outcome/stop/search", [](P p) { return p.run.stop_search.size(); }),
        f("/outcome/stop/search/*/support", [](P p) { return p.step().support; }),
        f("/outcome/stop/search/*/ISO", [](P p) { return p.step().ISO; }),
        f("/outcome/stop/search/*/ITG", [](P p) { return p.step().ITG; }),
        f("/outcome/stop/search/*/FI_deg", [](P p) { return p.step().FI; }),
        f("/outcome/stop/search/*/EPS", [](P p) { return p.step().EPS; }),
        f("/outcome/stop/search/*/GAM_deg", [](P p) { return p.step().GAM; }),
        f("/outcome/stop/search/*/WX_N", [](P p) { return p.step().WX; }),
        f("/outcome/stop/search/*/WY_N", [](P p) { return p.step().WY; }),
        // Every block of the iteration map
        f("/passes", [](P p) { return p.run.passes.size(); }),
        f("/passes/*/ITERG", [](P p) { return p.run.passes[p.i[0]].ITERG; }),
        f("/passes/*/final", [](P p) { return p.run.passes[p.i[0]].final; }),
        f("/passes/*/supports", [](P p) { return p.run.passes[p.i[0]].supports.size(); }),
        f("/passes/*/supports/*/EPS", [](P p) { return p.state().EPS; }),
        f("/passes/*/supports/*/GAM_rad", [](P p) { return p.state().GAM; }),
        f("/passes/*/supports/*/UFX_m", [](P p) { return p.state().UFX; }),
        f("/passes/*/supports/*/UFY_m", [](P p) { return p.state().UFY; }),
        f("/passes/*/supports/*/UX_m", [](P p) { return p.state().UX; }),
        f("/passes/*/supports/*/UY_m", [](P p) { return p.state().UY; }),
        f("/passes/*/supports/*/QX_N", [](P p) { return p.state().QX; }),
        f("/passes/*/supports/*/QY_N", [](P p) { return p.state().QY; }),
        // After the final pass
        f("/nodes", [](P p) { return p.run.nodes.size(); }),
        f("/nodes/*/node", [](P p) { return p.i[0] + 1; }),
        f("/nodes/*/UX_m", [](P p) { return p.node().UX; }),
        f("/nodes/*/FX_rad", [](P p) { return p.node().FX; }),
        f("/nodes/*/UY_m", [](P p) { return p.node().UY; }),
        f("/nodes/*/FY_rad", [](P p) { return p.node().FY; }),
        f("/reactions", [](P p) { return p.run.reactions.size(); }),
        f("/reactions/*/support", [](P p) { return p.i[0] + 1; }),
        f("/reactions/*/QX_N", [](P p) { return p.run.reactions[p.i[0]][0]; }),
        f("/reactions/*/QY_N", [](P p) { return p.run.reactions[p.i[0]][1]; }),
        f("/bearings", [](P p) { return p.run.bearings.size(); }),
        f("/bearings/*/support", [](P p) { return p.i[0] + 1; }),
        f("/bearings/*/EPS", [](P p) { return p.b().EPS; }),
        f("/bearings/*/GAM_rad", [](P p) { return p.b().GAM; }),
        f("/bearings/*/x_m", [](P p) { return p.b().x; }),
        f("/bearings/*/y_m", [](P p) { return p.b().y; }),
        f("/bearings/*/WX_N", [](P p) { return p.b().WX; }),
        f("/bearings/*/WY_N", [](P p) { return p.b().WY; }),
        f("/bearings/*/residual_N", [](P p) { return p.b().residual; }),
        f("/bearings/*/characteristics/EPS", [](P p) { return p.b().chi.EPS; }),
        f("/bearings/*/characteristics/GAM_deg", [](P p) { return p.b().chi.GAM; }),
        f("/bearings/*/characteristics/FI_deg", [](P p) { return p.b().chi.FI; }),
        f("/bearings/*/characteristics/GM_kW", [](P p) { return p.b().chi.GM; }),
        f("/bearings/*/characteristics/QC_m3_per_s", [](P p) { return p.b().chi.QC; }),
        f("/bearings/*/characteristics/PMAX_Pa", [](P p) { return p.b().chi.PMAX; }),
        f("/bearings/*/characteristics/HMIN_m", [](P p) { return p.b().chi.HMIN; }),
        f("/bearings/*/segments", [](P p) { return p.b().segments.size(); }),
        f("/bearings/*/segments/*/NFI1", [](P p) { return p.field().NFI1; }),
        f("/bearings/*/segments/*/NZ1", [](P p) { return p.field().NZ1; }),
        f("/bearings/*/segments/*/phi_rad", [](P p) { return p.field().phi.size(); }),
        f("/bearings/*/segments/*/phi_rad/*", [](P p) { return p.field().phi[p.i[2]]; }),
        f("/bearings/*/segments/*/z_m", [](P p) { return p.field().z.size(); }),
        f("/bearings/*/segments/*/z_m/*", [](P p) { return p.field().z[p.i[2]]; }),
        f("/bearings/*/segments/*/h_m", [](P p) { return p.field().h.size(); }),
        f("/bearings/*/segments/*/h_m/*", [](P p) { return p.field().h[p.i[2]]; }),
        f("/bearings/*/segments/*/p_Pa", [](P p) { return p.field().NZ1; }),
        f("/bearings/*/segments/*/p_Pa/*", [](P p) { return p.field().NFI1; }),
        // row j at z_m[j], column i at phi_rad[i]
        f("/bearings/*/segments/*/p_Pa/*/*",
          [](P p) { return p.field().p[p.i[3] + static_cast<std::size_t>(p.field().NFI1) * p.i[2]]; }),
        f("/bearings/*/thermal",
          [](P p) { return p.b().thermal.has_value() ? json::object() : json(nullptr); }),
        f("/counters/sweeps", [](P p) { return p.run.counters.sweeps; }),
        f("/counters/node_updates", [](P p) { return p.run.counters.node_updates; }),
        f("/counters/evaluations", [](P p) { return p.run.counters.evaluations; }),
        f("/notes", [](P) { return 0; }),  // every number of these runs is finite
    };
    // The film coefficients: as .GAB prints them, and as a bearing element's K and C.
    static const char* kGab[] = {"11", "12", "21", "22"};
    // Same order as kGab: GAM11, GAM12, GAM21, GAM22 are xx, xy, yx, yy, all of them read from
    // K[k] (and B[k]).
    static const char* kXy[] = {"xx", "xy", "yx", "yy"};
    // Each k adds four rows: the two as .GAB prints them, and the two element forms with the sign
    // turned.
    for (std::size_t k = 0; k < 4; ++k) {
      // k is captured by value; a reference would dangle once the loop ends.
      t.push_back(f(std::string("/bearings/*/GAM_N_per_m/GAM") + kGab[k], [k](P p) { return p.b().K[k]; }));
      t.push_back(f(std::string("/bearings/*/BETA_N_s_per_m/BETA") + kGab[k], [k](P p) { return p.b().B[k]; }));
      t.push_back(f(std::string("/bearings/*/stiffness_N_per_m/k") + kXy[k], [k](P p) { return p.b().K[k]; },
                    kTableSign));
      t.push_back(f(std::string("/bearings/*/damping_N_s_per_m/c") + kXy[k], [k](P p) { return p.b().B[k]; },
                    kTableSign));
    }
    // Only in a run at the running temperature: each bearing's heat balance.
    using T = zelbaros::BearingThermal;
    // Pointers to members let one loop make a row for each number of the heat balance.
    const std::pair<const char*, double T::*> kThermal[] = {
        {"T_in_C", &T::T_in},
        {"T_out_C", &T::T_out},
        {"T_eff_C", &T::T_eff},
        {"delta_T_K", &T::delta_T},
        {"viscosity_Pa_s", &T::viscosity},
        {"inflow_m3_per_s", &T::inflow},
        {"side_flow_m3_per_s", &T::side_flow},
        {"supply_flow_m3_per_s", &T::supply_flow},
        {"friction_W", &T::friction}};
    for (const auto& [name, member] : kThermal) {
      // Reads through the optional; the presence test below makes the member expected only where
      // the run kept a heat balance.
      t.push_back(f(std::string("/bearings/*/thermal/") + name,
                    [member](P p) { return (*p.b().thermal).*member; }));
      t.back().present = [](P p) { return p.b().thermal.has_value(); };
    }
    // The pass count is not a double, so it needs its own row outside the table of double members.
    t.push_back(f("/bearings/*/thermal/passes", [](P p) { return p.b().thermal->passes; }));
    t.back().present = [](P p) { return p.b().thermal.has_value(); };
    // Only after a Newton search without equilibrium: the lines after the stop
    // message, and how its steps ended.
    t.push_back(f("/outcome/stop/advice", [](P p) { return p.run.stop.advice; }));
    // Only a non-empty advice is written, so the member is expected only then.
    t.back().present = [](P p) { return !p.run.stop.advice.empty(); };
    t.push_back(f("/outcome/stop/newton_ending",
                  [](P p) { return zelbaros::newton_ending_name(p.run.stop.newton.ending); }));
    // Tied to the stop kind, not to the search, so any other stop, even after a Newton search, has
    // no such member.
    t.back().present = [](P p) { return p.run.stop.kind == zelbaros::StopKind::NewtonNoConvergence; };
    return t;
  }();
  return rows;
}

// Walks `v` at `pattern`: every value equals its row's (an array has its
// row's length); an object has exactly the members the table gives it.
void check_fields(const json& v, const std::string& pattern, const std::string& pointer,
                  Place& at, const std::map<std::string, const Field*>& table,
                  std::set<std::string>& met) {
  // The pattern has * where the pointer has an index, so one row serves every element of an array.
  const auto row = table.find(pattern);
  if (row != table.end()) {
    // Recorded so the test can at the end find rows that no checked file had.
    met.insert(pattern);
    // Evaluated with the indices of the current path, which the accessors of Place read.
    const json want = row->second->value(at);
    // Only the kind is checked here; which members the object has is checked below.
    if (v.is_object()) {
      EXPECT_TRUE(want.is_object()) << pointer << " is " << want.dump();
    } else if (v.is_array()) {
      // An array row gives the expected length, not the elements.
      EXPECT_EQ(v.size(), want.get<std::size_t>()) << pointer;
    } else if (want.is_number()) {
      // The ASSERT leaves this call only; the walk of the rest of the file goes on.
      ASSERT_TRUE(v.is_number()) << pointer << ": " << v.dump();
      EXPECT_EQ(v.get<double>(), want.get<double>() * row->second->factor) << pointer;
    } else {
      // Strings, booleans and null are compared as JSON values, e.g. "/outcome/stop" as null for a
      // finished run.
      EXPECT_EQ(v, want) << pointer;
    }
  } else if (!v.is_object()) {
    ADD_FAILURE() << pointer << ": a field the table does not give (" << pattern << ")";
    return;
  }
  // The index goes onto the Place before the descent and comes off after it, so i stays in step
  // with the pattern.
  if (v.is_array()) {
    for (std::size_t k = 0; k < v.size(); ++k) {
      at.i.push_back(k);
      check_fields(v[k], pattern + "/*", pointer + "/" + std::to_string(k), at, table, met);
      at.i.pop_back();
    }
  } else if (v.is_object()) {
    std::set<std::string> members, want;
    for (const auto& [key, value] : v.items()) members.insert(key);
    for (const auto& [p, field] : table) {
      if (!p.starts_with(pattern + "/")) continue;
      // When no further '/' follows, find gives npos, the length wraps to a huge value and substr
      // takes the rest of the pattern.
      const std::string name = p.substr(pattern.size() + 1, p.find('/', pattern.size() + 1) - pattern.size() - 1);
      const auto own = table.find(pattern + "/" + name);
      // A name is expected when it has no row of its own (only deeper ones), when its row has no
      // presence test, or when the test passes here.
      if (own == table.end() || !own->second->present || own->second->present(at)) want.insert(name);
    }
    // Set equality: a member missing from the file and one the table does not give both fail.
    EXPECT_EQ(members, want) << pointer;
    // Object members extend the pattern with their key, not with *.
    for (const auto& [key, value] : v.items())
      check_fields(value, pattern + "/" + key, pointer + "/" + key, at, table, met);
  }
}

// The runs whose files are checked: every example, a stop inside a bearing
// search, a Newton search without equilibrium (with its advice).
TEST(ResultFileFields, EveryFieldIsTheRunsValueInItsUnit) {
  // One run whose written result file is checked.
  struct Run {
    const char* example;
    // A speed text written into the .WIR file after the case is copied.
    const char* speed;  // in .WIR instead of the case's, when not null
    zelbaros::Search search;
    bool thermal = false;
  };
  // Together these must meet every row of the table, or the check after the loop fails.
  const Run runs[] = {
      {"demo", nullptr, zelbaros::Search::Standard},
      {"chain", nullptr, zelbaros::Search::Standard},
      {"first_pass", nullptr, zelbaros::Search::Standard},
      {"pass_limit", nullptr, zelbaros::Search::Standard},
      {"three_supports", nullptr, zelbaros::Search::Newton},
      {"demo", "9000.", zelbaros::Search::Standard},  // the attitude limit at support 2
      {"demo", "1.", zelbaros::Search::Newton},       // no equilibrium at support 1
      {"three_supports", nullptr, zelbaros::Search::Standard, true},  // at running temperature
  };
  // A duplicate pattern in the table fails here, since emplace keeps the first row.
  std::map<std::string, const Field*> table;
  for (const Field& row : result_fields()) EXPECT_TRUE(table.emplace(row.at, &row).second) << row.at;
  std::set<std::string> met;
  // Markup characters, to show that the file holds the notice as given.
  const std::string notice = "PROBA <&>";
  for (const Run& r : runs) {
    // Names the run in every failure inside it, as two runs use "demo".
    SCOPED_TRACE(std::string(r.example) + (r.speed ? std::string(" at ") + r.speed : ""));
    ScratchDir scratch;
    copy_example(r.example, scratch.path());
    // Read first for NAZWA only, to find the .WIR file whose speed is then changed before the
    // reports read the case.
    zelbaros::ReadResult in = zelbaros::read_case(scratch.path(), r.search);
    if (r.speed != nullptr)
      set_speed_in_file(scratch.path() / "DAN" / (in.data.NAZWA + ".WIR"), r.speed);
    zelbaros::ReportOptions opt;
    opt.notice = notice;
    opt.search = r.search;
    opt.thermal = r.thermal;
    opt.console = nullptr;
    zelbaros::report::add_report_files(opt);
    // Its status is not checked here; a stopped run also writes the file, and the outcome rows
    // check what it says.
    zelbaros::write_reports(scratch.path(), opt);
    const json j = json::parse(scratch.get("WYN/" + in.data.NAZWA + ".json"));

    // The same case run through the library, with the pressure fields.
    in = zelbaros::read_case(scratch.path(), r.search, r.thermal);
    ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
    zelbaros::RunOptions ro;
    // Without the kept fields the segments would lack the phi, z, h and p values the pressure rows
    // read.
    ro.keep_fields = true;
    ro.search = r.search;
    ro.thermal = r.thermal;
    const zelbaros::RunResult run = zelbaros::run(in.data, ro);
    // No indices at the root; check_fields adds them on the way down.
    Place at{in.data, run, notice, {}};
    // The root pattern and pointer are both empty; every row's pattern starts with '/'.
    check_fields(j, "", "", at, table, met);
  }
  // A row checked by no run would otherwise pass unseen.
  for (const auto& [p, row] : table) EXPECT_TRUE(met.count(p)) << p << ": in no file";
}

class ResultFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ResultFile, NumbersAgreeWithTheReports) {
  ScratchDir scratch;
  // True asks for the result file and the page besides the fixed-format reports.
  const ExampleRun with = run_example(scratch, GetParam(), true);
  const json j = json::parse(scratch.get("WYN/" + with.name + ".json"));
  // The file holds the status as the number the program exits with.
  EXPECT_EQ(j["outcome"]["exit_status"], static_cast<int>(with.status));

  // The fixed-format reports print the same values to their digits.
  if (with.status != zelbaros::Status::Finished) return;
  const std::string stem = "WYN/" + with.name;
  // Only the records from the tenth on are used; each report must then have exactly one row per
  // bearing of the file.
  const auto rea = tokens(scratch.get(stem + ".REA"), 10);
  const auto gab = tokens(scratch.get(stem + ".GAB"), 10);
  const auto epk = tokens(scratch.get(stem + ".EPK"), 10);
  const auto chi = tokens(scratch.get(stem + ".CHI"), 10);
  const std::size_t supports = j["bearings"].size();
  ASSERT_GT(supports, 0u);
  ASSERT_EQ(rea.size(), supports);
  ASSERT_EQ(gab.size(), supports);
  ASSERT_EQ(epk.size(), supports);
  ASSERT_EQ(chi.size(), supports);
  static const char* kK[] = {"GAM11", "GAM12", "GAM21", "GAM22"};
  static const char* kB[] = {"BETA11", "BETA12", "BETA21", "BETA22"};
  // Pi from atan, to turn the file's radians into the degrees .EPK prints.
  const double kDeg = 180.0 / (4.0 * std::atan(1.0));
  for (std::size_t s = 0; s < supports; ++s) {
    const json& jb = j["bearings"][s];
    // A .REA row holds QX then QY of its support.
    EXPECT_TRUE(agrees(j["reactions"][s]["QX_N"], rea[s][0])) << rea[s][0];
    EXPECT_TRUE(agrees(j["reactions"][s]["QY_N"], rea[s][1])) << rea[s][1];
    for (int k = 0; k < 4; ++k) {
      // A .GAB row holds the four GAM values, then the four BETA values, in the order 11, 12, 21,
      // 22.
      EXPECT_TRUE(agrees(jb["GAM_N_per_m"][kK[k]], gab[s][k])) << gab[s][k];
      EXPECT_TRUE(agrees(jb["BETA_N_s_per_m"][kB[k]], gab[s][4 + k])) << gab[s][4 + k];
    }
    // An .EPK row holds EPS, then the attitude in degrees.
    EXPECT_TRUE(agrees(jb["EPS"], epk[s][0])) << epk[s][0];
    EXPECT_TRUE(agrees(jb["GAM_rad"].get<double>() * kDeg, epk[s][1])) << epk[s][1];
    const json& c = jb["characteristics"];
    const char* kChi[] = {"EPS", "GAM_deg", "FI_deg", "GM_kW", "QC_m3_per_s", "PMAX_Pa", "HMIN_m"};
    // A .CHI row holds the seven characteristics in this order.
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(agrees(c[kChi[k]], chi[s][k])) << kChi[k] << " " << chi[s][k];
  }
  // The node table: the last records, one per node; rotations in its degrees (by 180/3.14).
  const auto prz = tokens(scratch.get(stem + ".PRZ"), 1);
  const std::size_t nodes = j["nodes"].size();
  ASSERT_GT(nodes, 0u);
  ASSERT_GE(prz.size(), nodes);
  // The float value of 3.14, widened, is what the degrees are matched against; the double 3.14
  // would differ from it in the later digits.
  const double kNodeTableDeg = 180.0 / double(3.14f);
  for (std::size_t n = 0; n < nodes; ++n) {
    // The last `nodes` rows, node 1 first.
    const auto& row = prz[prz.size() - nodes + n];
    // Node number, UX, FX, UY, FY.
    ASSERT_EQ(row.size(), 5u);
    const json& jn = j["nodes"][n];
    EXPECT_TRUE(agrees(jn["UX_m"], row[1])) << row[1];
    EXPECT_TRUE(agrees(jn["FX_rad"].get<double>() * kNodeTableDeg, row[2])) << row[2];
    EXPECT_TRUE(agrees(jn["UY_m"], row[3])) << row[3];
    EXPECT_TRUE(agrees(jn["FY_rad"].get<double>() * kNodeTableDeg, row[4])) << row[4];
  }
}

// Two separate directories, so the files of one run cannot be taken for those of the other.
TEST_P(ResultFile, ReportsConsoleAndStatusAreTheSameWithoutIt) {
  ScratchDir plain, with;
  const ExampleRun a = run_example(plain, GetParam(), false);
  const ExampleRun b = run_example(with, GetParam(), true);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.console, b.console);
  // Byte for byte: asking for the result file and the page must not change a fixed-format report.
  for (const char* ext : {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"})
    EXPECT_EQ(plain.get("WYN/" + a.name + ext), with.get("WYN/" + b.name + ext)) << ext;
  EXPECT_FALSE(plain.exists("WYN/" + a.name + ".json"));
  EXPECT_FALSE(plain.exists("WYN/" + a.name + ".html"));
  EXPECT_TRUE(with.exists("WYN/" + b.name + ".json"));
  EXPECT_TRUE(with.exists("WYN/" + b.name + ".html"));
}

// The same examples as the field test, each checked by both tests above.
INSTANTIATE_TEST_SUITE_P(Examples, ResultFile,
                         ::testing::Values("demo", "chain", "first_pass", "pass_limit",
                                           "three_supports"));

// A stopped run: the passes made, the outcome and the message; no results.
TEST(ResultFileStopped, PassLimitShowsThePassesAndTheMessage) {
  ScratchDir scratch;
  const ExampleRun o = run_example(scratch, "pass_limit", true);
  ASSERT_EQ(o.status, zelbaros::Status::Stopped);
  const json j = json::parse(scratch.get("WYN/" + o.name + ".json"));
  EXPECT_EQ(j["outcome"]["status"], "stopped");
  EXPECT_EQ(j["outcome"]["stop"]["kind"], "pass_limit");
  // The message names the pass limit that stopped the run.
  EXPECT_NE(j["outcome"]["stop"]["message"].get<std::string>().find("ITERG > ITERGM"),
            std::string::npos);
  EXPECT_GT(j["passes"].size(), 1u);
  // A stopped run writes the arrays but leaves them empty.
  EXPECT_TRUE(j["bearings"].empty());
  EXPECT_TRUE(j["nodes"].empty());
  const std::string html = scratch.get("WYN/" + o.name + ".html");
  // The page shows the same message, with '>' escaped.
  EXPECT_NE(html.find("ITERG &gt; ITERGM"), std::string::npos);
  EXPECT_NE(html.find("<div id=\"convergence\">"), std::string::npos);
  EXPECT_NE(html.find("id=\"tab-passes\""), std::string::npos);
}

// A refused case writes neither file.
TEST(ResultFileRefused, NothingIsWrittenForARefusedCase) {
  ScratchDir scratch;
  copy_example("demo", scratch.path());
  // A .DOK of one line makes the reading refuse the case before any run.
  scratch.put("DAN/PRZYKLAD.DOK", "only one line\n");
  zelbaros::ReportOptions opt;
  zelbaros::report::add_report_files(opt);
  // The refusal comes from reading, so neither file is begun.
  EXPECT_EQ(run_reports(scratch.path(), opt).status, zelbaros::Status::Refused);
  EXPECT_FALSE(scratch.exists("WYN/PRZYKLAD.json"));
  EXPECT_FALSE(scratch.exists("WYN/PRZYKLAD.html"));
}

}  // namespace
