// The case driver: the case read into a value, the global equilibrium loop
// over the arrays of the model, and the fixed-format reports (result files
// and console log) as one observer and writer of a run. The arrays of the
// model keep the system's names.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bearing/bearing.hpp"
#include "common/arrays.hpp"
#include "common/index.hpp"
#include "textio/textio.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::driver {

using common::FVec;
using common::IMat;
using common::IVec;
using common::Mat;
using common::Vec;
using common::ix;
using common::iy;

// Degrees to radians as the data files are converted (a single-precision
// literal), and its reciprocal for turning angles back into degrees.
constexpr double kDegToRad = double(0.017453292f);
constexpr double kRadToDeg = 57.29577995691645;
// The node table writes rotations in degrees as (180*value)*this. The factor
// is the double nearest 1/3.14f; a product with it is close to, but not
// always the same double as, a quotient by 3.14f, so it is kept as a product.
constexpr double kNodeTableDeg = 0.3184713269398179;

// The arrays of the model for one run, formed from the case.
struct Model {
  int NE = 0, NP = 0, NQ = 0, IGAF = 0, IBELKA = 0;
  double OBR = 0.0;
  double E = 0.0, RO = 0.0, NU = 0.0;
  int NDOF = 0, NP2 = 0;
  double RELAXG = 0.0, RTOL = 0.0, ATOL = 0.0;
  int ITERGM = 0;

  IVec NKQ, NWP, NOK;
  IMat NW;
  Vec L, DZM, DWM, DZB, DWB, UG, RE, RE1, RE2, QQ, F, DISP, POMF, QF, UF;
  Mat GAMBET, EPSGAM, K, POM;
  Mat GAF;  // NP x 8: the .GAF line of each support
};

// Where the values of one support stand in the case files.
struct SupportLines {
  int epp = 0;               // its line of .EPP
  std::string bearing_file;  // its bearing data file, as the messages name it
  int bearing = 0;           // the line where group 1 of that file ends
};

// The warnings of a case that no single file shows, in support order: a
// Sommerfeld number outside 0.001 ... 50 at the first load estimate (at group
// 1 of the bearing file), a start position outside a preloaded bore (at the
// .EPP line, named `epp`).
void case_warnings(const zelbaros::CaseData& cs, const std::vector<SupportLines>& lines,
                   const std::string& epp, std::vector<zelbaros::Warning>& out);

// "DAN/" NAZWA ".II" and the character of code 48 + LP: the bearing data file
// of support LP, relative to the case directory.
std::string bearing_file(const std::string& NAZWA, int LP);

// The oil's file DAN/NAZWA.OLE (open on `ole`, at its start) into cs.oil,
// refusing what the heat balance cannot take (textio::Refused) and noting
// what is unusual.
void read_oil(textio::Input& ole, zelbaros::CaseData& cs);

// Obtains every array of the model with the sizes NE, NP, NQ of m (zeroed);
// throws std::bad_alloc when they cannot be had.
void obtain_arrays(Model& m);

// The arrays of the model filled from the case: sizes, elements, loads,
// supports, NOK and the start positions EPSGAM (angles in radians).
void form_model(const zelbaros::CaseData& data, Model& m);

// A run at the running temperature: each support's oil between passes.
struct ThermalState {
  double T_sup = 0.0;     // supply temperature [deg C]
  double T_eff = 0.0;     // effective temperature of the viscosity in use
  double T_before = 0.0;  // that of the pass before
  double T_next = 0.0;    // the balance of this pass: the next pass's
  double ETA = 0.0;       // viscosity in use [Pa s]
  zelbaros::BearingThermal out;  // the balance of the last pass solved
};
struct Thermal {
  const zelbaros::Oil* oil = nullptr;
  double OBR = 0.0;
  std::vector<zelbaros::BearingData> data;  // each support's bearing, with the viscosity in use
  std::vector<ThermalState> s;
};

// The film of a bearing at the journal position EPS, GAM solved once more:
// its friction power P_f [W], side flow Q_s and inflow at the leading edges
// of the lobes Q_in [m^3/s].
void film_flows(bearing::Workspace& ws, const bearing::Bearing& B, double EPS, double GAM,
                double& P_f, double& Q_s, double& Q_in);
// Every bearing at the viscosity of its supply temperature (data.oil given).
void thermal_start(const zelbaros::CaseData& data, Thermal& t,
                   std::vector<bearing::Bearing>& bearings);
// The heat balance of support LP at its journal position: the effective
// temperature of the next pass, or (final) the balance the results carry.
// A balance without a solution stops the run (StopKind::ThermalBalance).
void thermal_balance(bearing::Workspace& ws, const bearing::Bearing& B, int LP, double EPS,
                     double GAM, Thermal& t, bool final);
// After pass ITERG: every bearing takes the viscosity of its balance; true
// when no effective temperature moved by kThermalTolerance or more.
bool thermal_update(Thermal& t, std::vector<bearing::Bearing>& bearings, int ITERG);
// The first support whose effective temperature still moved in the last
// update, or 0.
int thermal_unsettled(const Thermal& t);
// A temperature as the messages show it (two decimals).
std::string thermal_degrees(double T);
// The balances into the bearings' results.
void thermal_results(const Thermal& t, std::vector<zelbaros::BearingResult>& finals);

// The global equilibrium loop. Returns true after the final pass and false
// at the pass limit; a stop inside a called routine throws common::RunStopped. Every map block is recorded
// in `passes` and reported to the observer; the final pass fills `finals`.
// With `thermal`, every pass ends with the bearings' heat balances and the
// next takes their viscosities; the loop converges when they settle too.
bool global_loop(Model& m, std::vector<bearing::Bearing>& bearings,
                 bearing::Workspace& ws, const zelbaros::RunOptions& opt,
                 std::vector<zelbaros::Pass>& passes,
                 std::vector<zelbaros::BearingResult>& finals, Thermal* thermal = nullptr);

// True when every scale of a bearing at the run's speed is a finite number
// other than zero, and when every value of a run's final results is finite.
bool scales_finite(const bearing::Bearing& B);
bool results_finite(const zelbaros::RunResult& r);

// Puts DISP back from partitioned order (free DOFs first, then the
// constrained DOFs NOK) into node order.
void ustaw(Vec& DISP, const IVec& NOK, const int& NDOF, const int& NP2);

// The stop-kind table: each kind of stop once.
enum class StopArgs {
  None,             // the layout takes nothing
  Support,          // the layout takes the support (I2)
  SupportResidual,  // the support and the residual [N] (I2, E10.4)
  Message,          // a text record: `text` followed by the stop's own message
};
enum class StopChannels {
  Console,        // the console alone
  ConsoleAndMap,  // the console, then the iteration map (.SLD)
};
struct StopKindRow {
  zelbaros::StopKind kind;
  const char* name;         // in the result files (zelbaros::stop_kind_name)
  std::string_view layout;  // its records; empty: a text record
  StopArgs args;
  const char* text;         // the text record (with StopArgs::Message, its start)
  StopChannels channels;
  bool in_search;           // found inside a bearing search: the search's map is kept
};
const StopKindRow& stop_kind(zelbaros::StopKind kind);
// The arguments of a stop's layout, as its row says.
std::vector<textio::Item> stop_arguments(const zelbaros::Stop& stop);

// The message of a stop as the console shows it: the first record of its
// layout without its blanks at either end, or its text record.
std::string stop_message(const zelbaros::Stop& stop);
// The endings of the Newton steps of a search without equilibrium, each once:
// its name in the result files and how the English lines after the stop say it.
struct NewtonEndingRow {
  zelbaros::NewtonEnding ending;
  const char* name;    // zelbaros::newton_ending_name
  const char* phrase;  // "THE NEWTON STEPS FROM THE START ENDED <phrase>; ..."
};
const NewtonEndingRow& newton_ending(zelbaros::NewtonEnding ending);
// The English lines that follow a stop of the Newton search: the load, where
// the search got to, the capacity of the film along the load, what to change,
// how the Newton steps from the start ended.
std::string newton_advice(const zelbaros::Stop& stop);

// ---------------------------------------------------------------------------
// The fixed-format reports.

// The result files of a case, by the channel numbers of the system, and the console.
struct Files {
  textio::Channel out16, out7, out8, out9, out10, out11;  // .PRZ .GAB .REA .EPK .SLD .CHI
  textio::Channel console;
};

// Headings of the result files and the console.
void write_file_heading(textio::Channel& out, const std::string& NAZWA, std::string_view ext,
                        const std::string& notice);
void write_console_heading(textio::Channel& out);
void write_closing_banner(Files& files);

// One record of the iteration map: the ITERG header and a support's map line.
void write_iterg_header(textio::Channel& out, int ITERG);
void write_map_line(textio::Channel& out, int LP, const zelbaros::SupportState& s);

// The live records of a run on the console, .SLD and .CHI.
class ReportObserver : public zelbaros::Observer {
 public:
  ReportObserver(Files& files, std::string notice) : f_(files), notice_(std::move(notice)) {}
  void started(const zelbaros::CaseData& data) override;
  void search_used(zelbaros::Search search) override;
  void initial(const zelbaros::Pass& pass) override;
  void search_started(int support) override;
  void search_step(const zelbaros::SearchStep& step) override;
  void film_floor() override;
  void no_equilibrium(int support, double residual) override;
  void pressure_retry(int IOMEG) override;
  void characteristics(int support, const zelbaros::Characteristics& chi) override;
  void pass_done(const zelbaros::Pass& pass) override;
  void pass_unconverged(int ITERG) override;
  void stopped(const zelbaros::Stop& stop) override;

 private:
  Files& f_;
  std::string notice_;
  bool newton_ = false;  // the run uses the Newton search
};

// An angle [degrees] for a field of the reports' `format` (F7.3, F6.2): as it
// is when it fits; one too wide for the field (it would print as asterisks)
// as the same direction reduced by whole turns into [0, 360).
double angle_for_field(std::string_view format, double degrees);

// The result tables .PRZ, .REA, .GAB, .EPK after the final pass, headings included.
void write_results(Files& files, const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                   const std::string& notice);

}  // namespace zelbaros::driver
