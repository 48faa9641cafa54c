// Studies over many runs: a case at many speeds (sweep) and many case
// directories (batch), spread over threads, with the sweep's tables and page.
// Every point and every case is an independent zelbaros::run; the threads
// share nothing but the index of the next piece of work and the result slots.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dynamics/dynamics.hpp"
#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::study {

// Number of threads a study uses when none is asked for: the processors this
// process may run on (its affinity mask), at least 1.
unsigned available_cores();

// Calls work(i) once for every i in [0, n) on min(jobs, n) threads (jobs 0:
// available_cores()); returns when all are done. work must not throw.
void run_pool(std::size_t n, unsigned jobs, const std::function<void(std::size_t)>& work);

// The speeds of a sweep [rev/min] from "FROM:TO:STEP" (FROM, FROM + STEP, ...
// up to TO, each formed as FROM + i*STEP) or a comma list "S1,S2,...". Every
// speed must be above 0 and at most 1e6. Returns why the text is not
// understood, or empty.
[[nodiscard]] std::string parse_speeds(const std::string& text, std::vector<double>& speeds);

// The shortest text that reads back as the speed: "3000", "2500.5"; the name
// of a point's folder under WYN/sweep/.
std::string speed_label(double OBR);

// One progress line on a terminal: "sweep 12/64, 1 stopped, 3.1 s, about 14 s
// left". Silent when `out` is not a terminal (or null). Thread-safe.
class Progress {
 public:
  Progress(std::FILE* out, std::string what, std::size_t total);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void done(bool stopped);  // one more piece of work ended
  void close();             // clears the line (also done by the destructor)
  bool shown() const { return out_ != nullptr; }

 private:
  void draw(bool force);
  std::FILE* out_ = nullptr;
  std::string what_;
  std::size_t total_ = 0, done_ = 0, stopped_ = 0;
  double start_ = 0.0, last_ = -1.0;
  std::mutex mutex_;
};

// Seconds on a steady clock (for elapsed times only).
double now_seconds();

// A study watched and stopped from another thread (a caller's interrupt):
// `done` counts the pieces of work that ended; once `cancel` is set no
// further piece starts, the study returns as soon as the pieces under way
// end, and its result is incomplete (its caller discards it).
struct StudyControl {
  std::atomic<bool> cancel{false};
  std::atomic<std::size_t> done{0};
  bool cancelled() const { return cancel.load(std::memory_order_relaxed); }
};

// ---------------------------------------------------------------------------
// Sweep

struct SweepOptions {
  unsigned jobs = 0;                 // threads; 0: available_cores()
  std::filesystem::path keep;        // when not empty: each point's fixed-format reports
                                     // into keep/<speed_label>/
  std::string notice;                // notice line of the kept reports
  Progress* progress = nullptr;      // told of every point that ends
  zelbaros::Search search = zelbaros::Search::Standard;  // the bearing search of every point
  bool thermal = false;              // every point at its running temperature (data.oil)
  bool report = false;               // kept points also get NAZWA.json and NAZWA.html
  // Continuation: each point starts from the journal positions of the last
  // point before it (in the order of the speeds) that finished, instead of
  // the case's own start positions. The points then run one after another on
  // one thread whatever `jobs` says, so the results do not depend on it; they
  // may differ from single runs.
  bool continuation = false;
  StudyControl* control = nullptr;   // counts the points that end; cancels the rest
};

struct SweepPoint {
  double OBR = 0.0;           // speed [rev/min]
  zelbaros::RunResult result; // status, stop, passes, bearings (no pressure fields)
  double seconds = 0.0;       // wall time of the point
  double start_OBR = 0.0;     // the speed whose converged positions started this point
                              // (continuation); 0: the case's own start positions
};

// The speeds of the points that did not finish, in increasing speed: each
// run of three or more neighbouring points that all stopped by its ends and
// its count, "500, 1000, 6000 ... 30000 (49 speeds)"; empty when all finished.
std::string stopped_speeds(const std::vector<SweepPoint>& points);

// Runs `data` at every speed: each point is zelbaros::run of a copy of the
// case with OBR changed, from the case's own start positions (or, with
// continuation, from the previous finished point's). A point that stops is
// recorded with its stop; the others go on.
std::vector<SweepPoint> sweep(const zelbaros::CaseData& data, const std::vector<double>& speeds,
                              const SweepOptions& options);

// The outcome of a point whose run threw: exhausted memory is OutOfMemory
// (the stop OutOfMemory), anything else Stopped (Internal, with its message).
zelbaros::RunResult thrown_result(const std::exception& e);

// The tables give a bearing's film and a support's structure in the frame of
// rotordynamic bearing elements (F = -K x - C xdot, x horizontal, y vertical
// upward; N/m, N s/m): zelbaros::rotordynamic_coefficients and
// zelbaros::structure_coefficients. The structure only where the case's
// structure deflects (IGAF = 2).
using Coefficients = zelbaros::ElementCoefficients;

// An attitude angle [degrees] brought into [0, 360), as the tables give it.
double attitude_deg(double GAM_deg);

// Angular speed [rad/s] of a shaft speed [rev/min].
double angular_speed(double OBR);

// A number in the tables: the shortest text that reads back as the same
// double ("2.5e-05", "3000"), the same on every machine.
std::string number_text(double v);

// The sweep's files: one row per support and speed (CSV), the same as JSON,
// and a page whose script draws per support the coefficients, the journal's
// position and locus, film, friction, flow and load against speed from the
// JSON embedded in it.
std::string sweep_csv(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points);
std::string sweep_json(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points);
std::string sweep_html(const zelbaros::CaseData& data, const std::vector<SweepPoint>& points);
// The sweep page's script (after the figure kit of the pages): draws its charts from the JSON.
std::string_view sweep_page_script();
// The three as wyn/NAZWA.sweep.csv, .json, .html, replacing the earlier ones
// together or not at all. Returns an empty string, or why they could not be
// written (the file and the system's reason).
// With a tag, wyn/NAZWA.TAG.sweep.*. `replaced`, when given, receives the
// files that existed before and were replaced.
[[nodiscard]] std::string write_sweep_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                               const std::vector<SweepPoint>& points, const std::string& tag = {},
                               std::vector<std::filesystem::path>* replaced = nullptr);

// The files of a study are WYN/NAZWA.KIND.* or, with a tag, WYN/NAZWA.TAG.KIND.*.
// tag_problem: why a tag cannot name files (empty when it can): 1 to 64
// letters, digits, '-' and '_', not beginning with '-'.
std::string tag_problem(const std::string& tag);
std::filesystem::path study_stem(const std::filesystem::path& wyn, const std::string& NAZWA,
                                 const std::string& tag);
// The paths among `paths` that are files now; their names joined by ", ".
std::vector<std::filesystem::path> existing_files(const std::vector<std::filesystem::path>& paths);
std::string replaced_text(const std::vector<std::filesystem::path>& files);

// Whether a run stopped with the default search in a way that --search
// newton usually ends (the limits of the bearing search, the pass limit);
// the advice for `count` such speeds of a study (empty for none).
bool newton_may_help(const zelbaros::RunResult& r);
std::string newton_advice(std::size_t count);

// A text field of CSV: quoted, inner quotes doubled, line ends as blanks;
// csv_quoted cuts trailing blanks (a case's fixed-width texts), csv_field
// keeps them (paths, names as given).
std::string csv_quoted(const std::string& s);
std::string csv_field(const std::string& s);

// ---------------------------------------------------------------------------
// Dynamics over speed: at every speed the static solution, then the damped
// modes of the rotor-bearing model about it (and the unbalance response).

// A running clearance: the diametral clearance [um] at a node of the shaft
// (a seal, a bearing's running clearance as the engineer sets it).
struct RunningClearance {
  int node = 0;
  double microns = 0.0;
};

// What the study's verdict is judged against. NaN: the case's speed, and the
// operating speed alone for the range.
struct VerdictOptions {
  double operating_rpm = std::numeric_limits<double>::quiet_NaN();
  double range_lo_rpm = std::numeric_limits<double>::quiet_NaN();
  double range_hi_rpm = std::numeric_limits<double>::quiet_NaN();
  double min_log_dec = 0.1;  // the smallest logarithmic decrement accepted
  std::vector<RunningClearance> clearances;
  double operating(const zelbaros::CaseData& data) const;
  double lo(const zelbaros::CaseData& data) const;
  double hi(const zelbaros::CaseData& data) const;
};

// An unbalance of a standard's rule, as it was worked out (it is also among
// DynamicsOptions::unbalances).
struct StandardUnbalance {
  std::string rule;              // "grade": e = 9549 G / n; "api": U = 6350 W / N
  double grade = 0.0;            // G [mm/s] (grade)
  double max_continuous_rpm = 0.0;  // n, N: the top of the operating range
  double eccentricity_g_mm_per_kg = 0.0;  // e (grade)
  double rotor_mass_kg = 0.0;    // the shaft and its discs (grade)
  int support = 0;               // the support nearest to the node, 1-based (api)
  double support_load_kg = 0.0;  // W: its static load over gravity (api)
  std::string load_from;         // where W comes from (api)
  double amount_g_mm = 0.0;      // U
  int node = 0;
  std::string place;             // why at that node
};

struct DynamicsOptions {
  unsigned jobs = 0;  // threads; 0: available_cores()
  zelbaros::Search search = zelbaros::Search::Standard;
  bool thermal = false;  // every static solution at its running temperature (data.oil)
  int modes = 6;      // damped modes tabulated per speed (the critical speeds
                      // follow every mode that can reach the running speed)
  std::vector<zelbaros::dynamics::Unbalance> unbalances;  // none: no response
  std::vector<int> probes;  // nodes whose response is wanted besides the supports and discs
  bool every_node = false;  // the unbalance table has every node, not the response nodes alone
  std::vector<StandardUnbalance> standard_unbalances;  // how the standard ones were worked out
  Progress* progress = nullptr;  // told of every grid point that ends
  VerdictOptions verdict;
  int critical_map_modes = 0;  // --critical-map: the modes of the map (0: no map)
  std::string tag;  // --tag: WYN/NAZWA.TAG.dynamics.*; empty: WYN/NAZWA.dynamics.*
  StudyControl* control = nullptr;  // counts the grid points that end; cancels the rest
};

// One speed: the static solution and what the dynamics found about it.
struct DynamicsPoint {
  double OBR = 0.0;            // speed [rev/min]
  zelbaros::RunResult result;  // the static solution (no pressure fields)
  bool analysed = false;       // static solution finished and modes found
  std::string failure;         // why the modes could not be found (finished statics)
  std::vector<zelbaros::dynamics::Mode> modes;  // tabulated: the options.modes lowest, ascending
  // Every mode computed, ascending damped frequency: those tabulated and those
  // the critical speeds need above them (the first modes.size() are `modes`).
  std::vector<zelbaros::dynamics::Mode> tracked;
  // The real eigenvalues found with them [1/s]: a positive one is a
  // divergence, the rotor unstable whatever the modes say.
  std::vector<double> real_roots;
  double window_rad_s = 0.0;  // the radius of the eigen-solver's window (ModeSet)
  double reach_rad_s = 0.0;   // every mode within this of the solver's shift is computed
  std::vector<zelbaros::dynamics::NodeResponse> response;  // at every node, in node order
  std::vector<double> phase_unwrapped_deg;  // of each node's response, unwrapped over the grid
  double seconds = 0.0;        // wall time of the point
  // The smallest logarithmic decrement (NaN when not analysed; minus infinity
  // when diverging) of the modes within reach (at least the lowest) and of
  // any mode that grows: the same whatever the number of modes tabulated; a
  // decrement within the eigen-solver's accuracy of zero is 0.
  double min_log_dec() const;
  // A positive real eigenvalue beyond the solver's accuracy.
  bool diverges() const;
  // Diverging, or a mode whose decrement is below zero beyond the accuracy.
  bool unstable() const;
};

// The stability threshold: the lowest speed at which a mode's logarithmic
// decrement becomes negative.
struct Threshold {
  enum class Kind {
    Stable,     // no analysed speed is unstable
    Found,      // between a stable and an unstable grid speed, narrowed by subdivision
    AtOrBelow,  // the first unstable speed computed; the speed below it stopped or
                // none lies below: the threshold is at or below it
  } kind = Kind::Stable;
  double rpm = 0.0;
  double lo_rpm = 0.0, hi_rpm = 0.0;  // last stable and first unstable speed computed
  double frequency_hz = 0.0;          // damped frequency of the mode going unstable there
  double whirl_ratio = 0.0;           // that frequency over the running speed
  zelbaros::dynamics::Whirl whirl = zelbaros::dynamics::Whirl::Forward;
  int hi_point = -1;  // index in DynamicsStudy::refinement (or -1: the grid point hi_rpm)
};

// The threshold among the grid's points (in increasing speed): the first
// unstable one and the analysed one below it, the interval between them cut
// into 8 parts, each a point solve(speed) (7 at a time on `jobs` threads),
// keeping the first part where the decrement changes sign, until it is
// narrower than 0.5 rev/min; the points solved are left in `solved`. The
// zero of the smallest decrement is then interpolated between the two
// last bounds. When a stopped speed lies right below the first unstable
// one, the threshold is AtOrBelow it: nothing is interpolated across a stop.
Threshold locate_threshold(const std::vector<const DynamicsPoint*>& grid,
                           const std::function<DynamicsPoint(double)>& solve, unsigned jobs,
                           std::vector<DynamicsPoint>& solved);

// A critical speed: the damped natural frequency of a mode that unbalance
// can excite (forward share at least 0.25) equal to the running speed.
struct CriticalSpeed {
  double rpm = 0.0;          // interpolated between two analysed grid speeds next to each other
  int mode = 0;              // the mode's rank by damped frequency among all modes at lo_rpm (1: lowest)
  int forward_mode = 0;      // its rank among the forward-whirling modes there (0: not forward)
  zelbaros::dynamics::Whirl whirl = zelbaros::dynamics::Whirl::Forward;
  double forward_share = 0.0;  // of the mode, interpolated at rpm
  double log_dec = 0.0;        // likewise
  double damping_ratio = 0.0;  // likewise
  double lo_rpm = 0.0, hi_rpm = 0.0;
  // So damped that it is no resonance (damping ratio above
  // kCriticallyDampedRatio): listed in DynamicsStudy::critically_damped.
  bool critically_damped = false;
};

// The damping ratio above which a crossing is no resonance: an amplification
// factor 1 / (2 zeta) below 2.5.
inline constexpr double kCriticallyDampedRatio = 0.2;

// The resonance peaks of one node's response (major semi-axis) over speed.
struct NodePeaks {
  int node = 0;
  std::vector<zelbaros::dynamics::Peak> peaks;
};

// The verdict: whether the machine may run in its operating range, item by
// item. An item that lacks anything it needs (a speed that stopped in the
// range, a response not computed, speeds that do not reach far enough) is
// NotAssessed, and only Pass counts as passing.
enum class Check { Pass, Fail, NotAssessed };
const char* check_name(Check c);  // "pass", "fail", "not_assessed"

struct StabilityCheck {
  Check status = Check::NotAssessed;
  double min_log_dec = std::numeric_limits<double>::quiet_NaN();  // over the range
  double at_rpm = std::numeric_limits<double>::quiet_NaN();
  double limit = 0.1;
  std::vector<double> speeds;  // the speeds analysed within the range, ascending
  std::string reason;          // why it is not assessed (or what failed), in words
};

enum class Side { Below, Within, Above };

// One resonance judged against the range: a response peak (node > 0) or a
// critical speed (node 0).
struct ResonanceRow {
  double speed_rpm = 0.0;
  int node = 0;
  double amplification = std::numeric_limits<double>::quiet_NaN();  // NaN: undefined
  double margin_pct = 0.0;    // from the nearest end of the range; 0 within it
  double required_pct = 0.0;  // for its AF; where AF is undefined, the largest of any AF
  Side side = Side::Within;
  Check status = Check::Fail;
  std::string reason;
};

struct ResonanceCheck {
  Check status = Check::NotAssessed;
  bool from_peaks = false;             // response peaks; else critical speeds
  double checked_lo_rpm = 0.0, checked_hi_rpm = 0.0;  // the range widened by the largest margins
  std::vector<ResonanceRow> rows;      // ascending speed
  std::string reason;
};

struct AmplitudeRow {
  int node = 0;
  double clearance_um = 0.0, limit_um = 0.0;
  double peak_to_peak_um = std::numeric_limits<double>::quiet_NaN();
  double at_rpm = std::numeric_limits<double>::quiet_NaN();
  Check status = Check::NotAssessed;
};

struct AmplitudeCheck {
  Check status = Check::NotAssessed;
  std::vector<AmplitudeRow> rows;
  std::string reason;
};

struct Verdict {
  double operating_rpm = 0.0, lo_rpm = 0.0, hi_rpm = 0.0;
  Check status = Check::NotAssessed;  // Pass only when all three items pass
  StabilityCheck stability;
  ResonanceCheck resonances;
  AmplitudeCheck amplitude;
  std::string summary;  // one line, without its end
  bool pass() const { return status == Check::Pass; }
};

// The undamped critical speed map: at every support stiffness (isotropic,
// the same at every support, [N/m]) the lowest undamped critical speeds
// [rev/min] (NaN where the model has fewer), and each film's kxx and kyy over
// the speeds analysed, to read the map's crossings with.
struct FilmStiffness {
  int support = 0, node = 0;
  std::vector<double> speed_rpm, kxx, kyy;  // ascending speed
};
struct CriticalMap {
  std::vector<double> stiffness;
  std::vector<std::vector<double>> speeds_rpm;  // [stiffness][mode]
  std::vector<FilmStiffness> films;
  std::string failure;  // why a stiffness gave no speeds (the first such), empty if none
};
// The stiffnesses of a map: five decades in 51 steps, from two decades below
// the decade of the geometric mean of `film_k` (1e6 ... 1e11 N/m without any).
std::vector<double> map_stiffnesses(const std::vector<double>& film_k);
// The map of `rotor` (shaft and discs, no supports) with a spring at every
// node of `support_nodes`; the stiffnesses on `jobs` threads.
CriticalMap critical_map(const zelbaros::dynamics::RotorModel& rotor,
                         const std::vector<int>& support_nodes, const std::vector<double>& stiffness,
                         int modes, unsigned jobs);
struct DynamicsStudy;
// The map of a case's shaft and discs, with the films of a study.
CriticalMap critical_map(const zelbaros::CaseData& data, const DynamicsStudy& study, int modes,
                         unsigned jobs);

// The verdict of a finished study of `data`, computed from the study alone.
Verdict assess(const zelbaros::CaseData& data, const DynamicsOptions& options,
               const DynamicsStudy& study);

// The speeds a study computes: `speeds`, and the operating speed and the ends
// of the operating range where they are missing (in their place among
// ascending speeds, else after them).
std::vector<double> dynamics_grid(const zelbaros::CaseData& data, const std::vector<double>& speeds,
                                  const VerdictOptions& verdict);

struct DynamicsStudy {
  std::vector<DynamicsPoint> points;      // the grid, in the order the speeds were given
  std::vector<DynamicsPoint> refinement;  // the speeds solved to narrow the threshold
  DynamicsPoint at_case_speed;            // the case's own speed (OBR of .WIR)
  Threshold threshold;
  std::vector<CriticalSpeed> critical_speeds;  // ascending; the resonances
  std::vector<CriticalSpeed> critically_damped;  // ascending; crossings with no resonance
  std::vector<int> response_nodes;        // support, disc and probe nodes, ascending (with unbalance)
  std::vector<NodePeaks> peaks;           // per response node
  Verdict verdict;
  std::optional<CriticalMap> critical_map;  // with options.critical_map_modes > 0
  std::vector<int> table_nodes;           // the nodes of the unbalance table
};

// The dynamics of `data` at every speed of dynamics_grid (each point a run
// from the case's own start positions, then its modes), the threshold narrowed by static
// solutions between the grid speeds, the critical speeds and the peaks of
// the unbalance response, and the verdict. The result does not depend on
// options.jobs.
// the unbalance response. A peak is refined by response solutions between
// its grid speeds, the films' coefficients there linear in speed between
// those of the two grid speeds around it (no static solution is needed).
// The result does not depend on options.jobs.
DynamicsStudy dynamics_study(const zelbaros::CaseData& data, const std::vector<double>& speeds,
                             const DynamicsOptions& options);

// The exit status of a dynamics study's speeds: 0 every speed analysed, 2
// some stopped (or their modes could not be found), 1 when one ran out of
// memory (zelbaros::exit_status of the worst outcome).
int dynamics_exit_status(const DynamicsStudy& study);

// The memory a speed of a dynamics study of `data` takes at most [bytes]: the
// model's four dense matrices and the eigen-solver's work on twice their size.
double dynamics_bytes_per_speed(const zelbaros::CaseData& data);

// The threads a dynamics study of `data` may use on `jobs` asked for (0: the
// cores available) so that its speeds together take no more than half the
// memory the system has free (at least one).
unsigned dynamics_threads(const zelbaros::CaseData& data, unsigned jobs);

// The damped modes, threshold, critical speeds and response as JSON (the
// content of WYN/NAZWA.dynamics.json), a CSV table with one row per speed
// and mode, one with a row per speed and response node, and the page.
std::string dynamics_json(const zelbaros::CaseData& data, const DynamicsOptions& options,
                          const DynamicsStudy& study);
// The damped modes (with their shapes) about a finished run of `data`, at its
// speed, as the JSON text of the "dynamics" object of a run's result file
// (zelbaros --report): speed_rpm, modes, min_log_decrement, stable, and a
// message instead when they cannot be found.
std::string modes_at_speed_json(const zelbaros::CaseData& data, const zelbaros::RunResult& result,
                                int modes);
std::string dynamics_csv(const DynamicsStudy& study);
std::string unbalance_csv(const DynamicsStudy& study);
std::string dynamics_html(const zelbaros::CaseData& data, const std::string& json);
// The page's script (after the figure kit of the pages): draws its figures from the JSON.
std::string_view dynamics_page_script();
// Writes WYN/NAZWA.dynamics.csv, .json and .html of `study` into `wyn` (and
// .unbalance.csv when the study has an unbalance; NAZWA.TAG.* with
// options.tag), replaced together or not at all. Empty, or "cannot write
// FILE: reason". `replaced`, when given, receives the files that existed
// before and were replaced.
[[nodiscard]] std::string write_dynamics_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                                  const DynamicsOptions& options, const DynamicsStudy& study,
                                  std::vector<std::filesystem::path>* replaced = nullptr);
// The files write_dynamics_tables writes.
std::vector<std::filesystem::path> dynamics_files(const std::filesystem::path& wyn,
                                                  const zelbaros::CaseData& data,
                                                  const DynamicsOptions& options);

// ---------------------------------------------------------------------------
// Batch

struct BatchCase {
  std::filesystem::path dir;
  std::string NAZWA;            // empty when the case name could not be read
  zelbaros::Status status = zelbaros::Status::Finished;
  int passes = 0;               // passes of the global loop (ITERG of the last map block)
  double seconds = 0.0;         // wall time
  std::string message;          // the refusal or the stop, when not Finished
  std::filesystem::path log;    // WYN/NAZWA.LOG, empty when none was written
  // For the comparison of the cases, when the case was read:
  double OBR = 0.0;             // shaft speed [rev/min]
  std::vector<int> nodes;       // node of each support
  std::vector<double> HLIM;     // admissible minimum film of each bearing [m]
  std::vector<zelbaros::BearingResult> bearings;  // finished: each bearing, without pressure fields
};

// Runs every case directory as the zelbaros command would (its WYN/ exactly as
// a single run leaves it) on `jobs` threads; each console log goes to the
// case's WYN/NAZWA.LOG instead of standard output.
struct BatchOptions {
  zelbaros::Search search = zelbaros::Search::Standard;  // the bearing search of every case
  bool report = false;  // also WYN/NAZWA.json and WYN/NAZWA.html of every case
  bool thermal = false;  // every case at its running temperature (its DAN/NAZWA.OLE)
};
std::vector<BatchCase> batch(const std::vector<std::filesystem::path>& dirs, unsigned jobs,
                             Progress* progress, const BatchOptions& options = {});

// The comparison of a batch's cases (`given`: the directories as named, in
// the order of `cases`): one row per case and bearing with its position,
// film, peak pressure, friction, flow, load and coefficients (the frame of
// the sweep table: F = -K x - C xdot), as CSV and as a page. A case without
// results has one row with its outcome and message.
std::string batch_csv(const std::vector<std::string>& given, const std::vector<BatchCase>& cases);
std::string batch_html(const std::vector<std::string>& given, const std::vector<BatchCase>& cases);
// The two as out/batch_comparison.csv and .html, replacing the earlier ones
// together or not at all. Returns an empty string, or why they could not be
// written (the file and the system's reason).
[[nodiscard]] std::string write_batch_comparison(const std::filesystem::path& out,
                                   const std::vector<std::string>& given,
                                   const std::vector<BatchCase>& cases);

// The exit status of several outcomes: Refused when any was refused, else
// Stopped when any stopped, else Finished.
zelbaros::Status worst(zelbaros::Status a, zelbaros::Status b);

}  // namespace zelbaros::study
