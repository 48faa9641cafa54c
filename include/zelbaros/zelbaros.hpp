// zelbaros: static equilibrium of a rotor in hydrodynamic journal bearings,
// as a library.
//
// A case directory (DAN/ with the case files, WYN/ for the reports) is read
// into a CaseData value; a CaseData is run into a RunResult value. A run
// touches nothing outside its arguments: no working directory, no global
// state, no files. Several runs may go on at once in several threads.
//
//   zelbaros::ReadResult in = zelbaros::read_case("path/to/case");
//   if (in.status != zelbaros::ReadStatus::Read) { puts(in.refusal.c_str()); return 1; }
//   in.data.OBR = 9000.0;                        // the same case at another speed
//   zelbaros::RunResult r = zelbaros::run(in.data);
//   for (const auto& b : r.bearings) printf("%g %g %g\n", b.EPS, b.GAM, b.K[0]);
//
// The fixed-format reports of the program (WYN/*.PRZ .REA .GAB .EPK .SLD .CHI
// and the console log) are one writer of a run: write_reports() reads, runs
// and writes them exactly as the zelbaros command does.
//
// Units are SI: metres, newtons, pascals, seconds; angles in radians unless a
// name or comment says degrees. Names in capitals are those of the case files
// and the reports.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zelbaros {

// ---------------------------------------------------------------------------
// The case

// One beam element of the shaft; element e joins nodes e and e + 1.
struct Element {
  double L = 0.0;    // length [m]
  double DZM = 0.0;  // outer diameter for the weight [m]
  double DWM = 0.0;  // inner diameter for the weight [m]
  double DZB = 0.0;  // outer diameter for the bending stiffness [m]
  double DWB = 0.0;  // inner diameter for the bending stiffness [m]
};

// A concentrated load: a force [N] on a displacement or a moment [N m] on a
// rotation. Node n owns the degrees of freedom 4n-3 (x displacement),
// 4n-2 (rotation in the x plane), 4n-1 (y displacement), 4n (rotation in the
// y plane); x is horizontal, y vertical upward.
struct Load {
  int NKQ = 0;       // degree of freedom, 1..4 (NE + 1)
  double QQ = 0.0;   // value
};

// One lobe (segment) of a bearing.
struct Segment {
  double FI1 = 0.0, FI2 = 0.0;    // start and end angle [degrees], from x towards y
  double OFF1 = 0.0, OFF2 = 0.0;  // offset of the lobe's centre [units of C]
  int NPTS = 0;                   // circumferential divisions, even, at most 72
};

// The bearing data file of one support (DAN/NAZWA.IIn), as read: nothing in
// it depends on the shaft speed or on the load.
struct BearingData {
  double X0 = 0.0, Y0 = 0.0;  // bearing centre in the rotor model [m]
  double ETA = 0.0;           // oil viscosity [Pa s]
  double D = 0.0;             // diameter [m]
  double LB = 0.0;            // length [m]
  double C = 0.0;             // radial clearance [m]
  int NSEG = 0;               // number of lobes, 1..4
  double HLIM = 0.0;          // admissible minimum film thickness [m]
  std::array<Segment, 4> seg{};  // lobes 1..NSEG in seg[0..NSEG-1]
  double PZ = 0.0;            // supply pressure [Pa]
  int NZ = 0;                 // axial divisions of the half-length, even, at most 8
  double ACC = 0.0;           // relative accuracy of the pressure solvers
  int IMAX = 0;               // iteration limit of the pressure solvers
  double DEPS = 0.0;          // first eccentricity step of the search
  double TOLW = 0.0;          // relative tolerance on the load
  int ISOM = 0;               // limit of eccentricity steps
  double TOLG = 0.0;          // tolerance on the force direction [degrees]
  int ITGMAX = 0;             // limit of attitude corrections per eccentricity
  double RELAX = 0.0;         // relaxation of the attitude correction
};

// One support: its node, its journal's start position, the support-structure
// stiffnesses and its bearing.
struct Support {
  int NWP = 0;              // node of the support
  double EPS0 = 0.0;        // start eccentricity ratio (.EPP)
  double GAM0 = 0.0;        // start attitude angle [degrees] (.EPP)
  // The .GAF line: the support structure between the housing and the ground,
  // in the layout and with the signs of .GAB (derivatives of the force on the
  // housing; a physical spring is negative), used when IGAF = 2:
  //   GAF[0] dFX/dx, GAF[1] dFX/dy, GAF[2] dFY/dx, GAF[3] dFY/dy   [N/m]
  //   GAF[4] dFX/dvx, GAF[5] dFX/dvy, GAF[6] dFY/dvx, GAF[7] dFY/dvy [N s/m]
  // The static run takes the stiffnesses GAF[0] and GAF[3] only (the
  // structure deflects in x and in y apart); the dynamics take all eight
  // (structure_coefficients).
  std::array<double, 8> GAF{};
  BearingData bearing;      // DAN/NAZWA.IIn
};

// A rigid disc on the shaft (optional DAN/NAZWA.TAR): it adds inertia to the
// rotor's dynamics only. Its weight is not implied; it is entered as a load.
struct Disc {
  int node = 0;       // node of the shaft model the disc sits at
  double mass = 0.0;  // mass [kg]
  double Id = 0.0;    // diametral moment of inertia [kg m^2]
  double Ip = 0.0;    // polar moment of inertia [kg m^2]
};

// The oil of the bearings (optional DAN/NAZWA.OLE), for runs at the running
// temperature (RunOptions::thermal). Viscosity against temperature follows
// the Walther relation through two points (oil_viscosity); the density is
// taken as constant.
struct Oil {
  int GRADE = 0;         // ISO VG grade (22, 32, 46, 68, 100, 150), or 0: the two points
  double T1 = 0.0;       // first point: temperature [deg C]
  double ETA1 = 0.0;     //   and dynamic viscosity [Pa s]
  double T2 = 0.0;       // second point
  double ETA2 = 0.0;
  double RHO15 = 0.0;    // density at 15 deg C [kg/m^3]
  double CP = 0.0;       // specific heat [J/(kg K)]
  double TSUP = 0.0;     // supply temperature [deg C]
  double LAMBDA = 0.0;   // fraction of the hot oil leaving a lobe carried over to its inlet
  double KEFF = 0.0;     // effective temperature: inlet + KEFF times the rise
  std::vector<double> supply;  // one supply temperature per support [deg C], or empty: TSUP
};

// Everything a case directory holds.
struct CaseData {
  std::string NAZWA;         // case name, 8 characters, blanks included
  int IGAF = 0;              // 2: support structure deflects with the .GAF stiffnesses
  int IBELKA = 0;            // 0 Bernoulli, 1 Timoshenko beams
  double OBR = 0.0;          // shaft speed [rev/min]
  double E = 0.0;            // Young's modulus [Pa]
  double RO = 0.0;           // density [kg/m^3]
  double NU = 0.0;           // Poisson's ratio
  std::vector<Element> elements;  // NE elements
  std::vector<Load> loads;        // NQ loads
  std::vector<Support> supports;  // NP supports, in increasing node order
  double RELAXG = 0.0;       // relaxation of the reactions between passes (.DOK)
  double RTOL = 0.0;         // relative tolerance of the reactions
  double ATOL = 0.0;         // absolute tolerance of the reactions [N]
  int ITERGM = 0;            // largest number of unconverged passes
  std::vector<std::string> remarks;  // the text lines 1-9 of .WIR, trailing blanks cut
  std::vector<Disc> discs;  // .TAR, in the order of the file; empty when it is absent
  std::optional<Oil> oil;   // .OLE, when it was asked for (read_case with oil) and is there
};

// How reading a case ended.
enum class ReadStatus {
  Read,     // the whole case read and accepted
  Refused,  // case data refused or unreadable
};

// How a run ended (RunResult), and how the fixed-format program's work on a
// case ended (ReportRun).
enum class Status {
  Finished,     // results computed (and, by write_reports, written)
  Refused,      // the case cannot be run as given (write_reports: refused by the reader,
                // its directory in use by another run, or its result files not written)
  Stopped,      // the calculation stopped before the results
  OutOfMemory,  // storage for the run could not be obtained
};

// The one name of each status in the files of the library's writers
// ("finished", "refused", "stopped", "out_of_memory"), its words on a page,
// and the exit status of the zelbaros command after a run that ended so
// (0 finished, 2 stopped, 1 otherwise).
const char* status_name(Status status);
const char* status_text(Status status);
int exit_status(Status status);

// What the case files hold that the format accepts but that is probably a
// mistake (a decimal comma, values left over on a line, a spring entered with
// the wrong sign, a journal started outside its bore, ...).
struct Warning {
  std::string file;  // as the messages name it, e.g. DAN/PRZYKLAD.WIR
  int line = 0;
  std::string text;  // in English
  // A value no real machine has (a clearance not below the journal radius):
  // the run computes it as given, the case check refuses the case.
  bool impossible = false;
};

// Reading a case directory: the case, or the refusal with its message (the
// file, the line and the value, as the program prints it).
struct ReadResult {
  ReadStatus status = ReadStatus::Read;
  CaseData data;        // when refused: what was read before the refusal
  std::string refusal;  // the message, when refused
  std::string refusal_file;  // the file it names (DAN/NAZWA.WIR), empty when it names none
  int refusal_line = 0;      // the line of that file it names, 0 when none
  // True once the case name has been read and accepted and the input files
  // of the case found (data.NAZWA is then the case's name, safe in paths).
  bool past_results = false;
  std::vector<Warning> warnings;  // in the order the files were read; when refused,
                                  // those met before the refusal
};

// How each bearing search finds its journal's position.
enum class Search {
  Standard,  // attitude turned, eccentricity stepped: the program's own search
  Newton,    // damped Newton iteration on the journal centre (opt-in); by default
             // (Relaxation::BySearch) the global loop's relaxation then adapts too
};

// Reads DAN/AANAZWA and every file of the case in `dir`. Nothing is read
// through the working directory, and nothing is written.
// With Search::Newton a negative speed OBR is refused too (that search
// takes the sense of rotation as fixed, from x towards y).
// With `oil`, DAN/NAZWA.OLE is read too when the case has one (a run at the
// running temperature needs it); without, it is left unread.
ReadResult read_case(const std::filesystem::path& dir, Search search = Search::Standard,
                     bool oil = false);

// ---------------------------------------------------------------------------
// Figures of a case as the run computes them (what `zelbaros check` shows)

// The gravity [m/s^2] with which a run weighs the shaft (9.81 in single
// precision, as the calculation has always taken it). A disc of .TAR adds no
// weight to a run (its weight is a load of .WIR); the case check weighs the
// discs with the same gravity to compare them with those loads.
inline constexpr double kGravity = double(9.81f);

// The rotor's own weight [N], as the run loads the shaft with it (with the
// calculation's own constants), and its mass [kg]: the weight over kGravity.

struct RotorWeight {
  double weight = 0.0;
  double mass = 0.0;
};
RotorWeight rotor_weight(const CaseData& data);

// The first estimate of each bearing's load, as the first pass takes it (the
// negated reactions of the lever rule): x and y [N] per support.
std::vector<std::array<double, 2>> first_loads(const CaseData& data);

// The Sommerfeld number ETA N D LB / W (R / C)^2 (N in rev/s) of a bearing at
// speed OBR [rev/min] under the load W [N].
double sommerfeld(const BearingData& bearing, double OBR, double W);

// Preload of a lobe: how far its centre of curvature is set from the bearing
// centre towards the far side of the bore, in units of C (0 for a plain bore).
double lobe_preload(const Segment& lobe);

// The thinnest film of a lobe in units of C with the journal centre at EPS
// (units of C) and GAM [degrees] from the bearing centre; 0 or below when the
// journal lies beyond the lobe's arc of the bore.
double thinnest_film(const Segment& lobe, double EPS, double GAM);

// The oil's dynamic viscosity [Pa s] at T [deg C] (Walther: log10 log10 (nu +
// 0.7) = A - B log10 T, nu in mm^2/s, T in K, through the oil's two points or
// its grade's values at 40 and 100 deg C, the density RHO15).
double oil_viscosity(const Oil& oil, double T);
// The kinematic viscosities [mm^2/s] at 40 and 100 deg C of an ISO VG grade
// (a mineral oil of viscosity index about 100); false for another grade.
bool grade_viscosities(int grade, double& nu40, double& nu100);
// The supply temperature of support s (1..NP) [deg C].
double supply_temperature(const Oil& oil, int s);

// ---------------------------------------------------------------------------
// The results

// Why a run stopped.
enum class StopKind {
  None,
  PassLimit,          // ITERG > ITERGM
  AttitudeLimit,      // bearing search: ITG > ITGMAX
  EccentricityLimit,  // bearing search: ISO > ISOM
  ZeroFilmForce,      // bearing search: a loaded film without force
  PressureSolver,     // static pressure solver without convergence
  PerturbationSolver, // perturbation pressure solver without convergence
  ZeroPivot,          // shaft solver: zero on the diagonal
  OutOfMemory,        // storage for the run could not be obtained
  Internal,           // an unexpected fault
  NewtonNoConvergence,  // Newton bearing search, final pass: no attempt found an equilibrium
                        // with the film above HLIM (Stop::newton says how its first Newton
                        // steps ended and what the film carries along the load)
  NotFinite,          // a scale of the bearing model or a result is not a finite number
  DataRefused,        // the data cannot be run as asked (a negative speed with the Newton search)
  ThermalBalance,     // a bearing's heat balance found no temperature (RunOptions::thermal)
};

// The name of a stop in the result files of the library's writers
// ("pass_limit", "attitude_limit", ..., "not_finite"; "none").
const char* stop_kind_name(StopKind kind);

// How the Newton steps from the start of a search without equilibrium ended
// (its first attempt; the later attempts found no equilibrium either).
enum class NewtonEnding {
  StepLimit,    // ITGMAX steps without reaching the tolerance
  Singular,     // the film stiffness had no inverse
  NoDescent,    // no admissible trial of a step lowered the residual
};

// The name of an ending in the result files of the library's writers
// ("step_limit", "singular_stiffness", "no_descent").
const char* newton_ending_name(NewtonEnding ending);

// What a Newton search that found no equilibrium knows about its load.
struct NoEquilibrium {
  double W = 0.0;            // the load [N]
  double direction = 0.0;    // where it pushes the journal [degrees, 0 <= d < 360, x towards y]
  double EPS = 0.0;          // the admissible position of least residual reached
  double GAM = 0.0;          // its attitude [degrees]
  bool on_edge = false;      // the film there is at HLIM (within 1 % of the clearance)
  bool admissible = true;    // some journal position keeps every film node above HLIM
  double capacity = 0.0;     // largest load carried along the direction with the film above HLIM [N]
  double HLIM = 0.0;         // [m]
  double lower_HLIM = 0.0;   // HLIM / 2 [m]
  double lower_capacity = 0.0;  // the capacity with lower_HLIM [N]
  int groove = 0;            // 0: the direction meets a lobe; 1: it points into the groove
                             // between lobes lobe_before and lobe_after; 2: at the open side
                             // of a single partial arc
  int lobe_before = 0, lobe_after = 0;
  NewtonEnding ending = NewtonEnding::NoDescent;  // how its first Newton steps ended
};

struct Stop {
  StopKind kind = StopKind::None;
  int support = 0;      // the support whose bearing stopped the run, else 0
  std::string message;  // the program's message, as on the console
  double residual = 0.0;  // NewtonNoConvergence: |film force + load| reached [N]
  NoEquilibrium newton{}; // NewtonNoConvergence: the load, the capacity along it, ...
  std::string advice{};   // NewtonNoConvergence: English lines after the message (what to change)
};

// A support's state in a pass, as the iteration map shows it.
struct SupportState {
  double EPS = 0.0, GAM = 0.0;  // journal position: eccentricity ratio, attitude [rad]
  double UFX = 0.0, UFY = 0.0;  // deflection of the support structure [m]
  double UX = 0.0, UY = 0.0;    // displacement of the support node [m]
  double QX = 0.0, QY = 0.0;    // reaction from which the bearing load was taken [N]
};

// One block of the iteration map: ITERG 0 is the initial state.
struct Pass {
  int ITERG = 0;
  bool final = false;  // the pass after convergence, with the film coefficients
  std::vector<SupportState> supports;
};

// One evaluation of a bearing search while it iterates (one map line).
struct SearchStep {
  int support = 0;
  int ISO = 0, ITG = 0;   // eccentricity step, attitude correction
  double FI = 0.0;        // direction of the film force [degrees]
  double EPS = 0.0;
  double GAM = 0.0;       // [degrees]
  double WX = 0.0, WY = 0.0;  // film force [N]
};

// The static characteristics of a bearing (its .CHI line).
struct Characteristics {
  double EPS = 0.0;
  double GAM = 0.0;   // attitude [degrees]
  double FI = 0.0;    // direction of the film force [degrees]
  double GM = 0.0;    // friction power [kW]
  double QC = 0.0;    // oil flow [m^3/s]
  double PMAX = 0.0;  // peak pressure on the mid-plane [Pa]
  double HMIN = 0.0;  // minimum film thickness [m]
};

// The pressure field of one lobe in the final evaluation.
struct SegmentField {
  int NFI1 = 0, NZ1 = 0;       // circumferential and axial nodes
  std::vector<double> phi;     // NFI1 node angles [rad]
  std::vector<double> z;       // NZ1 axial positions from the mid-plane [m]
  std::vector<double> h;       // NFI1 film thicknesses [m]
  std::vector<double> p;       // pressure [Pa], node (i, j) at p[i + NFI1 * j]
};

// A bearing's heat balance at the end of a run at the running temperature
// (adiabatic: the friction power heats the oil that passes the film).
struct BearingThermal {
  double T_in = 0.0;        // oil entering the film [deg C]
  double T_out = 0.0;       // oil leaving it [deg C]
  double T_eff = 0.0;       // effective temperature of the film [deg C]
  double delta_T = 0.0;     // T_out - T_in [K]
  double viscosity = 0.0;   // the viscosity the film was computed with [Pa s]
  double inflow = 0.0;      // flow into the film at the leading edges of the lobes [m^3/s]
  double side_flow = 0.0;   // flow out of its sides [m^3/s]
  double supply_flow = 0.0; // fresh oil: inflow less the hot oil carried over [m^3/s]
  double friction = 0.0;    // friction power [W]
  int passes = 0;           // passes until its effective temperature settled
};

// A support's bearing after the final pass.
struct BearingResult {
  double EPS = 0.0, GAM = 0.0;  // eccentricity ratio, attitude angle [rad]
  double x = 0.0, y = 0.0;      // journal centre from the bearing centre [m]
  double WX = 0.0, WY = 0.0;    // load on the bearing [N]
  double residual = 0.0;        // |film force + load| at the final position [N]
  // Film coefficients as .GAB prints them: GAM11, GAM12, GAM21, GAM22 [N/m]
  // and BETA11, BETA12, BETA21, BETA22 [N s/m].
  // These are derivatives of the film force on the journal (GAM12 = dFX/dy),
  // not the coefficients of a bearing element: rotordynamic_coefficients()
  // gives those.
  std::array<double, 4> K{}, B{};
  Characteristics chi;
  std::vector<SegmentField> segments;
  std::optional<BearingThermal> thermal;  // with RunOptions::thermal
};

// The coefficients of a linearized bearing element: the force on the journal
// is F = -K x - C xdot for a displacement x = (x, y) of the journal centre
// from its equilibrium (x horizontal, y vertical upward),
// K = [kxx kxy; kyx kyy] [N/m], C = [cxx cxy; cyx cyy] [N s/m].
struct ElementCoefficients {
  double kxx = 0.0, kxy = 0.0, kyx = 0.0, kyy = 0.0;
  double cxx = 0.0, cxy = 0.0, cyx = 0.0, cyy = 0.0;
};

// The element coefficients of derivatives in the layout of .GAB (K: GAM11,
// GAM12, GAM21, GAM22; B: BETA11 ... BETA22): each is the negative of the
// derivative in the same place (kxy = -GAM12), and a zero derivative gives a
// zero without sign (0.0, never -0.0), so every writer prints it alike.
ElementCoefficients rotordynamic_coefficients(const std::array<double, 4>& K,
                                              const std::array<double, 4>& B);
// A bearing's film after the final pass.
ElementCoefficients rotordynamic_coefficients(const BearingResult& bearing);
// A support's structure between housing and ground, from its .GAF line (the
// same layout and signs as .GAB: GAF[0..3] stiffness, GAF[4..7] damping).
ElementCoefficients structure_coefficients(const Support& support);

// A node after the final pass, in node order.
struct NodeResult {
  double UX = 0.0, FX = 0.0;  // x displacement [m], rotation in the x plane [rad]
  double UY = 0.0, FY = 0.0;  // y displacement [m], rotation in the y plane [rad]
};

struct Counters {
  long long sweeps = 0;        // sweeps of the pressure solvers
  long long node_updates = 0;  // node updates of those sweeps
  long long evaluations = 0;   // film evaluations of the bearing searches
};

struct RunResult {
  Status status = Status::Finished;  // Finished, Stopped, OutOfMemory, or Refused (a speed that
                                     // the search cannot run)
  Search search = Search::Standard;  // the search used
  Stop stop;                         // why, when not Finished
  // The bearing search in which the run stopped: each of its evaluations as
  // the iteration map shows it, the last one where it stopped. Empty when the
  // stop came outside a bearing search (pass limit, shaft solver, ...).
  std::vector<SearchStep> stop_search;
  std::vector<Pass> passes;          // every map block, the initial one first
  // After the final pass (empty when the run stopped):
  std::vector<NodeResult> nodes;
  std::vector<std::array<double, 2>> reactions;  // QX, QY of every support [N]
  std::vector<BearingResult> bearings;
  Counters counters;
};

// What a run reports while it runs: what the console and the iteration map
// show live. Every function has an empty default; the run calls them in the
// order the records appear.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void started(const CaseData&) {}        // before the first pass is prepared
  virtual void search_used(Search) {}             // right after started: the bearing search
  virtual void initial(const Pass&) {}            // the ITERG = 0 block
  virtual void search_started(int /*support*/) {} // a loaded bearing search begins
  virtual void search_step(const SearchStep&) {}  // one evaluation of it
  virtual void film_floor() {}                    // a film thinner than HLIM was raised to it
  // Newton search, not the final pass: no equilibrium for this pass's load;
  // the journal stays at the admissible position of least residual [N].
  virtual void no_equilibrium(int /*support*/, double /*residual*/) {}
  virtual void pressure_retry(int /*IOMEG*/) {}   // the pressure solver starts again
  virtual void characteristics(int /*support*/, const Characteristics&) {}  // final pass
  virtual void pass_done(const Pass&) {}          // a pass of the global loop ended
  virtual void pass_unconverged(int /*ITERG*/) {} // another pass follows (.SLD restarts)
  virtual void stopped(const Stop&) {}            // the run ends without results
};

// The relaxation of the reactions between passes of the global loop. It
// adapts only with Adaptive, or with the default BySearch when the search is
// Search::Newton; with the standard search the default keeps RELAXG.
enum class Relaxation {
  BySearch,  // Fixed with Search::Standard, Adaptive with Search::Newton (the zelbaros command's)
  Fixed,     // RELAXG of .DOK throughout
  Adaptive,  // RELAXG, halved (down to RELAXG / 16) after every pass whose largest change
             // of a reaction exceeds that of the pass before
};

struct RunOptions {
  Observer* observer = nullptr;  // null: the run computes silently
  bool keep_fields = true;       // keep the pressure fields in the result
  Search search = Search::Standard;
  Relaxation relaxation = Relaxation::BySearch;  // adapts with Search::Newton only
  // Run at the running temperature: the oil of data.oil replaces every
  // bearing's viscosity, each bearing's viscosity follows its heat balance
  // from pass to pass, and the loop converges when the effective
  // temperatures also move by less than kThermalTolerance. A case without
  // oil is refused.
  bool thermal = false;
};

// How far the effective temperatures may still move in a converged pass [K].
inline constexpr double kThermalTolerance = 0.05;

// Runs a case. Never throws for anything the case holds; an exhausted memory
// ends the run with Status::OutOfMemory (the stop StopKind::OutOfMemory).
RunResult run(const CaseData& data, const RunOptions& options = {});

// ---------------------------------------------------------------------------
// Data formed or changed in memory

// A value that a run cannot take: the support whose bearing holds it (0 for
// the case's own values), its name as the case files name it ("OBR", "QQ",
// "C", "NPTS(2)") and the value as shown. No name: every value can be run.
struct DataProblem {
  int support = 0;
  std::string name;
  std::string value;
  explicit operator bool() const { return !name.empty(); }
};

// The first value of a bearing's data that read_case would refuse in its
// file (the same limits, in the file's order), with the scales of the search
// at the speed OBR [rev/min].
DataProblem bearing_problem(const BearingData& bearing, double OBR);

// The same for what a study changes in a case: the speed (a finite number
// other than 0), each load (its degree of freedom on the shaft, a finite
// value), the oil's constants and supply temperatures (when the case has an
// oil) and every support's bearing at that speed.
DataProblem case_problem(const CaseData& data);

// ---------------------------------------------------------------------------
// A single bearing without a rotor

struct BearingOptions {
  Search search = Search::Standard;
  bool keep_fields = false;    // keep the pressure fields of the final evaluation
  // Where the search starts: eccentricity ratio and attitude [degrees]; a
  // NaN attitude starts 45 degrees past the load's direction, in the sense
  // of rotation.
  double EPS0 = 0.5;
  double GAM0 = std::numeric_limits<double>::quiet_NaN();
};

// The equilibrium of one bearing under a load, as a run's final pass finds
// each support's: status Finished with the journal's position, the eight
// film coefficients and the characteristics (BearingResult, support 1), or
// Stopped with the search's stop (its map in stop_search), or Refused when
// the data cannot be run (bearing_problem; a negative speed with the Newton
// search), with the problem in the stop's message.
struct BearingSolution {
  Status status = Status::Finished;
  Stop stop;
  std::vector<SearchStep> stop_search;
  BearingResult bearing;
  Counters counters;
};

// A bearing data file read alone (the layout of DAN/NAZWA.IIn), or its
// refusal with the file and line, as read_case gives them.
struct BearingRead {
  bool read = true;
  BearingData data;
  std::string refusal;
  std::string refusal_file;
  int refusal_line = 0;
  std::vector<Warning> warnings;
};
BearingRead read_bearing(const std::filesystem::path& file);

// The bearing at shaft speed OBR [rev/min] under the load (WX, WY) [N] that
// the shaft puts on it (x horizontal, y up; a weight is WY < 0).
BearingSolution solve_bearing(const BearingData& bearing, double OBR, double WX, double WY,
                              const BearingOptions& options = {});

// ---------------------------------------------------------------------------
// The fixed-format reports

struct ReportOptions {
  std::string notice;             // notice line of the file headings
  Search search = Search::Standard;  // the bearing search of the run (the loop's relaxation
                                     // as Relaxation::BySearch: adapts with Search::Newton)
  bool keep_fields = false;       // keep the pressure fields in ReportRun::result
  // The console log as the run writes it; null writes it nowhere.
  std::FILE* console = stdout;
  bool keep_console = false;      // keep the console log in ReportRun::console instead
  // Keep the console log and also write it as WYN/NAZWA.LOG (out/NAZWA.LOG
  // for a case in memory) when the run ends; ReportRun::log names it.
  bool write_log = false;
  bool thermal = false;           // read DAN/NAZWA.OLE and run at the running temperature
  // Called once the six result files are in place (the run finished or
  // stopped), with the stem of their paths (dir/WYN/NAZWA, out/NAZWA), the
  // case and the result: the place for further files of a run, such as the
  // result file and page of `zelbaros run --report`. It comes before the
  // .LOG is written. It returns the reason when its files cannot be written
  // (empty when they are): the run is then refused, with "zelbaros: " and
  // the reason on the kept console, else on standard error.
  std::function<std::string(const std::filesystem::path& stem, const CaseData&, const RunResult&)>
      written;
};

// What the fixed-format program did with a case.
struct ReportRun {
  Status status = Status::Finished;
  // Refused: the refusal of the case, the file that could not be made or the
  // directory in use, as the console says it; Stopped, OutOfMemory: the
  // stop's message. Empty when finished.
  std::string message;
  CaseData data;       // the case as read (when refused, what was read before the refusal)
  RunResult result;    // empty when the case was refused before the run
  std::string console; // the console log, when kept (keep_console, write_log)
  std::filesystem::path log;  // the .LOG written, or empty (none asked for, a case refused
                              // before its name was read, a directory held by another run)
};

// A case directory held for one run (an advisory lock on the directory
// itself, released when the object goes, whatever the ending): a second run in
// the same directory finds it held and is refused at once instead of writing
// the same files. write_reports takes it; so do the studies.
class CaseDirectoryLock {
 public:
  explicit CaseDirectoryLock(const std::filesystem::path& dir);
  ~CaseDirectoryLock();
  CaseDirectoryLock(const CaseDirectoryLock&) = delete;
  CaseDirectoryLock& operator=(const CaseDirectoryLock&) = delete;
  // True when this run holds the directory, or when the file system keeps
  // no locks (the run goes on as before there); false when another run holds
  // it or when the directory cannot be opened.
  bool held() const { return state_ == State::Held || state_ == State::NoLocks; }
  // False only when another run holds the directory.
  bool in_use() const { return state_ == State::InUse; }
  // The directory could not be opened; error() says why.
  bool cannot_open() const { return state_ == State::CannotOpen; }
  const std::string& error() const { return error_; }

 private:
  enum class State { Held, NoLocks, InUse, CannotOpen };
  int fd_ = -1;
  State state_ = State::CannotOpen;
  std::string error_;
};

// What the zelbaros command does with a case directory: reads the case,
// writes the headings, runs it with the live iteration map, and writes the
// result tables into dir/WYN.
// The six result files are written beside their names and replace the
// earlier ones together when the run ends (finished or stopped): a run that
// is killed, or that cannot write them, leaves the earlier ones whole; the
// latter is refused with the reason on the console, and so is a run whose
// further files (options.written) cannot be written. A directory that another
// run holds is refused at once, with the message on standard error (on the
// kept console with keep_console), and nothing is written. A directory that
// cannot be opened is refused by the reading of the case.
ReportRun write_reports(const std::filesystem::path& dir, const ReportOptions& options = {});

// The same reports of a case already in memory (a changed copy, e.g. at
// another speed), written as out/NAZWA.PRZ ... into the directory `out`
// (created when missing): the files of a run of a case directory holding
// that data, byte for byte.
ReportRun write_reports(const CaseData& data, const std::filesystem::path& out,
                        const ReportOptions& options = {});

}  // namespace zelbaros
