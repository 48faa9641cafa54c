// The compiled part of the Python package zelbaros: the library's cases, runs,
// studies and single bearings as Python objects, numbers in numpy arrays.
// Every number is the library's own; this file converts and validates, and
// releases the GIL while the library calculates.
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/output.hpp"
#include "zelbaros/version.hpp"
#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace py = pybind11;

namespace {

using zelbaros::BearingData;
using zelbaros::CaseData;

// --- conversions ------------------------------------------------------------

zelbaros::Search search_named(const std::string& name) {
  // The search starts as Standard, and search_named replaces it when the name is one it knows. An
  // unknown name raises ValueError before the value is used, and the message lists the two
  // accepted names.
  zelbaros::Search s = zelbaros::Search::Standard;
  if (!zelbaros::report::search_named(name, s))
    throw py::value_error("search: '" + name + "' is not a search; give \"standard\" or \"newton\"");
  return s;
}

// Formats a number for an error message through the study library's number_text, so the values in
// messages are written the way that library writes them.
std::string shown(double v) {
  std::string t = zelbaros::study::number_text(v);
  return t;
}

// Builds a 2x2 numpy array in reading order, so matrix2(kxx, kxy, kyx, kyy) puts kxy at [0, 1] and
// kyx at [1, 0]. The K and C properties of BearingState use it this way.
py::array_t<double> matrix2(double a, double b, double c, double d) {
  py::array_t<double> m({2, 2});
  auto r = m.mutable_unchecked<2>();
  r(0, 0) = a;
  r(0, 1) = b;
  r(1, 0) = c;
  r(1, 1) = d;
  return m;
}

// Speeds of a study [rev/min]: a one-dimensional sequence of finite numbers
// above 0 and at most 1e6, at least one.
std::vector<double> speeds_of(const py::handle& given, const char* what) {
  // A text is refused before any conversion is tried, so a string of digits never reaches numpy
  // and gets its own TypeError.
  if (py::isinstance<py::str>(given) || py::isinstance<py::bytes>(given))
    throw py::type_error(std::string(what) + ": give a sequence of speeds [rev/min], not a text");
  // With forcecast, ensure turns any list, tuple or array of numbers into a contiguous double
  // array. However the conversion fails, by a null result or by a raised Python error, the array
  // ends up null, and the single TypeError below covers both cases.
  py::array_t<double, py::array::c_style | py::array::forcecast> a;
  try {
    a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(given);
  } catch (const py::error_already_set&) {
    a = {};
  }
  if (!a) throw py::type_error(std::string(what) + ": give a sequence of numbers [rev/min]");
  // A lone number gives 0 dimensions and a nested list gives 2 or more. Both are refused, and the
  // message states the count.
  if (a.ndim() != 1)
    throw py::value_error(std::string(what) + ": give a one-dimensional sequence of speeds, not an array of " +
                          std::to_string(a.ndim()) + " dimensions");
  // An empty sequence is refused here, so every study gets at least one speed.
  if (a.size() == 0) throw py::value_error(std::string(what) + ": the list of speeds is empty");
  // The values are copied out of the numpy array. Because the array is C-contiguous, data() to
  // data() + size() covers every element in order.
  std::vector<double> v(a.data(), a.data() + a.size());
  // The test is negated so that NaN fails it, since NaN > 0 is false. Infinity fails the upper
  // bound. For example, 0, -5, 2e6 and NaN are refused, while 0.5 and exactly 1e6 are accepted.
  for (double s : v)
    if (!(s > 0.0 && s <= 1e6))
      throw py::value_error(std::string(what) + ": speed " + shown(s) +
                            " must be above 0 and at most 1000000 rev/min");
  return v;
}

// None becomes 0, which goes unchanged to the study as its thread count. Python's bool is a
// subclass of int, so it is refused explicitly; otherwise True would quietly mean one thread.
unsigned jobs_of(const py::object& jobs) {
  if (jobs.is_none()) return 0;
  if (!py::isinstance<py::int_>(jobs) || py::isinstance<py::bool_>(jobs))
    throw py::type_error("jobs: give a whole number of threads, or None");
  const long n = jobs.cast<long>();
  // The range 1 to 4096 keeps the later cast to unsigned exact. A value of 0 or below, or of 5000,
  // raises ValueError and names the count.
  if (n < 1 || n > 4096) throw py::value_error("jobs: " + std::to_string(n) + " threads; give 1 to 4096");
  return static_cast<unsigned>(n);
}

// Accepts int, float and any object with __float__, such as numpy float scalars, but refuses bool.
// Only the type is checked here, so NaN and infinity pass, and their range is left to the caller
// or to the case and bearing checks.
double number_of(const py::handle& v, const std::string& what) {
  if (py::isinstance<py::bool_>(v) || !(py::isinstance<py::float_>(v) || py::isinstance<py::int_>(v) ||
                                         py::hasattr(v, "__float__")))
    throw py::type_error(what + ": give a number");
  return v.cast<double>();
}

// Only genuine Python ints pass, so 3.0 is refused even though it is whole. A bool is refused
// although it is an int subclass.
int whole_of(const py::handle& v, const std::string& what) {
  if (py::isinstance<py::bool_>(v) || !py::isinstance<py::int_>(v))
    throw py::type_error(what + ": give a whole number");
  const long long n = v.cast<long long>();
  // Keeping the value within plus or minus 1e9 guarantees the cast to int is exact. Any finer
  // limit, such as the size of a grid, is left to the caller or to the library checks.
  if (n < -1000000000LL || n > 1000000000LL) throw py::value_error(what + ": " + std::to_string(n) + " is out of range");
  return static_cast<int>(n);
}

// --- waiting for a study -----------------------------------------------------

// Runs `work` on a thread of its own while this thread, the GIL released
// between looks, answers Ctrl-C (the study is cancelled, the work awaited,
// KeyboardInterrupt raised) and calls `progress(done, total)` as pieces end.
void watched(zelbaros::study::StudyControl& control, std::size_t total, const py::object& progress,
             const std::function<void()>& work) {
  // The mutex, flag, error and thread are captured by reference by the worker and live in this
  // frame. That is why every way out of this function joins the worker first: stop() does it
  // before a throw, and the join below does it on the normal path.
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  std::exception_ptr error;
  std::thread worker;
  {
    // The worker never takes the GIL, so `work` must not touch Python objects. Only the waiting
    // thread below talks to Python.
    py::gil_scoped_release nogil;
    worker = std::thread([&] {
      try {
        // Any exception is caught and kept, because one escaping a std::thread function would
        // terminate the process. It is rethrown on the calling thread once the worker has been
        // joined.
        work();
      } catch (...) {
        error = std::current_exception();
      }
      {
        // finished is set under the mutex before the notify, so the waiting thread cannot miss the
        // change between its predicate test and its wait.
        std::lock_guard<std::mutex> lock(m);
        finished = true;
      }
      cv.notify_all();
    });
  }
  // stop raises the cancel flag that the study polls, then waits for the worker with the GIL
  // released, so other Python threads can run while the pieces in progress come to an end. It is
  // called with the Python error still pending, and the caller rethrows that error afterwards.
  auto stop = [&] {
    control.cancel = true;
    py::gil_scoped_release nogil;
    worker.join();
  };
  // Starting at the largest size_t guarantees that the first look differs from any real count. A
  // given progress callback is therefore called at least once, for example with (0, total).
  std::size_t shown_done = static_cast<std::size_t>(-1);
  for (;;) {
    bool fin = false;
    {
      py::gil_scoped_release nogil;
      std::unique_lock<std::mutex> lock(m);
      // Each wait lasts at most 50 ms and ends early when the worker finishes. That bounds both
      // how long a Ctrl-C goes unnoticed and how often progress can be reported.
      cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished; });
      fin = finished;
    }
    // PyErr_CheckSignals runs pending Python signal handlers, which Python runs only on its main
    // thread. The default SIGINT handler leaves KeyboardInterrupt set and gives a nonzero return,
    // so the study is cancelled and joined, and error_already_set then carries that pending
    // exception to Python.
    if (PyErr_CheckSignals() != 0) {
      stop();
      throw py::error_already_set();
    }
    const std::size_t done = control.done.load();
    // The callback fires only when the count has changed since the last call. Pieces that end
    // within the same 50 ms look are reported together, so a sweep of 10 speeds might report (0,
    // 10), (3, 10), (7, 10) and so on rather than every step.
    if (!progress.is_none() && done != shown_done) {
      shown_done = done;
      // An exception from the callback, including one it raises on purpose, cancels the study and
      // waits for it before propagating. The worker is therefore never left running after this
      // function has gone.
      try {
        progress(done, total);
      } catch (...) {
        stop();
        throw;
      }
    }
    // fin was read before the progress call, so the last look, taken after the worker had
    // finished, still reports its count before the loop ends.
    if (fin) break;
  }
  {
    // The worker has signalled that it is finished, but it must still be joined before its
    // std::thread is destroyed. A joinable std::thread destroyed unjoined would terminate the
    // process.
    py::gil_scoped_release nogil;
    worker.join();
  }
  // A failure of the library is rethrown here with the GIL held, on the caller's thread, where
  // pybind11 translates it into a Python exception.
  if (error) std::rethrow_exception(error);
}

// --- a case ------------------------------------------------------------------

class CaseError : public std::exception {};

// The exception type, kept for the life of the process (never released after
// the interpreter has gone).
py::object& case_error_type() {
  // The module initialiser stores the registered CaseError type into this object. raise_case_error
  // reads it back, both to build an instance and as the type of the error it sets.
  static py::object* type = new py::object();
  return *type;
}

// Raises zelbaros.CaseError with the program's message, its file and line.
[[noreturn]] void raise_case_error(const std::string& message, const std::string& file, int line) {
  // The instance is made by calling the type with the message. message, file and line are then set
  // as attributes, with an empty file or a line of 0 becoming None so that Python code can test
  // whether a place is known. PyErr_SetObject makes it the current error, and error_already_set
  // carries it out through pybind11.
  py::object e = case_error_type()(py::str(message));
  e.attr("message") = message;
  e.attr("file") = file.empty() ? py::object(py::none()) : py::object(py::str(file));
  e.attr("line") = line == 0 ? py::object(py::none()) : py::object(py::int_(line));
  PyErr_SetObject(case_error_type().ptr(), e.ptr());
  throw py::error_already_set();
}

// The case data sits behind a shared_ptr held by the Case, and the Support and Oil views hold a
// shared_ptr to the Case itself. A view therefore keeps its case alive and always sees that case's
// current data. dir is the path that was given to read_case.
struct Case {
  std::shared_ptr<CaseData> data;
  std::vector<zelbaros::Warning> warnings;
  std::string dir;
};

// A change of the case is made on a copy, checked, and kept only when the
// copy can be run: otherwise ValueError names the attribute and the value.
void change(Case& c, const std::string& attribute, const std::function<void(CaseData&)>& edit) {
  // The whole CaseData is copied and edited, so a refused value leaves the live case exactly as it
  // was. Only a copy for which case_problem reports nothing replaces the data, which every view
  // then sees. When the problem belongs to a support, the message inserts "support N: " before the
  // library's name and value.
  CaseData copy = *c.data;
  edit(copy);
  if (const zelbaros::DataProblem p = zelbaros::case_problem(copy)) {
    std::string where = p.support > 0 ? "support " + std::to_string(p.support) + ": " : "";
    throw py::value_error(attribute + ": refused, " + where + p.name + " = " + p.value +
                          " cannot be run");
  }
  *c.data = std::move(copy);
}

// o() dereferences the case's oil on every access. An Oil view is only handed out by Case.oil when
// the case has an oil, and later changes made through change() are seen at once.
struct OilView {
  std::shared_ptr<Case> owner;
  zelbaros::Oil& o() const { return *owner->data->oil; }
  // Routed through change() under the name "oil.<attr>", so the edit is made on the oil of the
  // copy and a refused value yields a message such as "oil.density: refused, ...".
  void set(const char* attr, const std::function<void(zelbaros::Oil&)>& edit) {
    change(*owner, std::string("oil.") + attr, [&](CaseData& d) { edit(*d.oil); });
  }
};

// index is the support's position in the case's supports as listed by Case.supports. s() looks the
// support up afresh on every call instead of keeping a reference to it.
struct SupportView {
  std::shared_ptr<Case> owner;
  std::size_t index = 0;
  zelbaros::Support& s() const { return owner->data->supports[index]; }
  std::string name(const char* attr) const {
    // Gives names such as "supports[1].clearance". These appear in the TypeError from the number
    // checks and in the ValueError from change().
    return "supports[" + std::to_string(index) + "]." + attr;
  }
  template <class Edit>
  void set(const char* attr, Edit edit) {
    const std::size_t i = index;
    // The edit is applied to the bearing of the same support in the copy, never to the live
    // support. The live data changes only when change() accepts the copy.
    change(*owner, name(attr), [&](CaseData& d) { edit(d.supports[i].bearing); });
  }
};

// --- a bearing's state ---------------------------------------------------------

struct BearingState {
  // Holds a full copy of one bearing's result together with the labels Python shows, so it does
  // not depend on the Result or Bearing it came from. status starts as "finished", and support and
  // node stay 0 until their creator fills them.
  std::string status = "finished";
  std::string stop;     // empty when finished
  std::string message;  // the stop's message
  int support = 0;
  int node = 0;
  zelbaros::BearingResult b;
  double C = 0.0;  // clearance, for the film in the result
};

py::dict bearing_dict(const BearingState& s) {
  // The eight rotordynamic coefficients are computed afresh from the stored result on every call.
  // The dict also holds the eccentricity ratio and the attitude angle in degrees.
  const zelbaros::study::Coefficients c = zelbaros::rotordynamic_coefficients(s.b);
  py::dict d;
  d["eps"] = s.b.EPS;
  d["attitude_deg"] = zelbaros::study::attitude_deg(s.b.chi.GAM);
  d["kxx"] = c.kxx;
  d["kxy"] = c.kxy;
  d["kyx"] = c.kyx;
  d["kyy"] = c.kyy;
  d["cxx"] = c.cxx;
  d["cxy"] = c.cxy;
  d["cyx"] = c.cyx;
  d["cyy"] = c.cyy;
  return d;
}

// --- a run -------------------------------------------------------------------

struct Result {
  // A copy of the case taken when the run started. Changing the Case afterwards therefore does not
  // alter the support nodes and clearances that this Result reports or writes.
  std::shared_ptr<const CaseData> data;  // the case as it was run
  zelbaros::RunResult r;
};

py::object stop_of(const zelbaros::RunResult& r) {
  // None for a finished run, otherwise the library's name for the kind of stop, so Python can test
  // `result.stop is None`.
  if (r.status == zelbaros::Status::Finished) return py::none();
  return py::str(zelbaros::stop_kind_name(r.stop.kind));
}

std::string result_json(const Result& res, const std::string& notice) {
  // As `zelbaros run --report` writes WYN/NAZWA.json: the damped modes at the
  // run's speed under "dynamics" once it finished.
  nlohmann::ordered_json j = zelbaros::report::results_json(*res.data, res.r, notice);
  // The dynamics block is added only for a finished run, and only when the modes text is not
  // empty. A stopped run's JSON has no "dynamics" key.
  if (res.r.status == zelbaros::Status::Finished) {
    const std::string dyn = zelbaros::study::modes_at_speed_json(*res.data, res.r, 6);
    if (!dyn.empty()) {
      // ordered_json keeps keys in insertion order. Taking "notes" out and putting it back after
      // "dynamics" keeps it as the last key of the file.
      nlohmann::ordered_json notes = std::move(j["notes"]);
      j.erase("notes");
      j["dynamics"] = nlohmann::ordered_json::parse(dyn);
      j["notes"] = std::move(notes);
    }
  }
  // dump(-1) writes one compact line without forcing ASCII. The replace handler swaps invalid
  // UTF-8 bytes for U+FFFD instead of throwing, and a final newline is added.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// --- a sweep ------------------------------------------------------------------

struct Sweep {
  // A copy of the case as it was swept, together with one point per requested speed as the study
  // returned them.
  std::shared_ptr<const CaseData> data;
  std::vector<zelbaros::study::SweepPoint> points;
};

// --- dynamics -----------------------------------------------------------------

struct Dynamics {
  // The texts of a dynamics study, each filled inside the worker. unbalance_csv stays empty when
  // no unbalance was given.
  std::string json;
  std::string csv;
  std::string unbalance_csv;
};

// --- a single bearing -----------------------------------------------------------

struct Bearing {
  // The bearing's data held by value. solve passes it to the library directly, while coefficients
  // copies it before handing it to worker threads.
  BearingData data;
};

// A load of `load` N pushing the journal towards `direction` degrees (x
// horizontal, y up): exact along the axes.
void load_components(double load, double direction, double& WX, double& WY) {
  // fmod keeps the sign of direction, so -90 gives -90, which the next line turns into 270 and the
  // exact branch maps to WX 0, WY -load. Along the axes the trigonometric values are not exact in
  // double (cos 90 degrees is about 6e-17), which would leave a tiny sideways load, so those four
  // cases are set exactly.
  const double d = std::fmod(direction, 360.0);
  const double r = d < 0.0 ? d + 360.0 : d;
  if (r == 0.0) { WX = load; WY = 0.0; return; }
  if (r == 90.0) { WX = 0.0; WY = load; return; }
  if (r == 180.0) { WX = -load; WY = 0.0; return; }
  if (r == 270.0) { WX = 0.0; WY = -load; return; }
  // Other angles use the direction as given. For example, 45 degrees with a 1000 N load gives WX =
  // WY of about 707.1 N, and 405 degrees gives the same up to rounding.
  const double a = direction * (std::numbers::pi / 180.0);
  WX = load * std::cos(a);
  WY = load * std::sin(a);
}

void check_load(double load, double direction) {
  // The negated test refuses NaN along with 0 and negative loads, and infinity is refused
  // explicitly. Any finite direction is accepted, since load_components reduces it.
  if (!std::isfinite(load) || !(load > 0.0))
    throw py::value_error("load_N: " + shown(load) + " N; give a load above 0");
  if (!std::isfinite(direction)) throw py::value_error("direction_deg: " + shown(direction) + " is not a direction");
}

BearingState state_of(const zelbaros::BearingSolution& s, double C) {
  BearingState st;
  // The stop kind and its message are filled only when the search did not finish. A finished state
  // keeps an empty stop, which reads as None in Python.
  st.status = zelbaros::status_name(s.status);
  if (s.status != zelbaros::Status::Finished) {
    st.stop = zelbaros::stop_kind_name(s.stop.kind);
    st.message = s.stop.message;
  }
  // A lone bearing is reported as support 1. Its node stays 0 because there is no shaft.
  st.support = 1;
  st.b = s.bearing;
  st.C = C;
  return st;
}

// solutions[i] belongs to speeds[i]. Load and direction are kept as they were given, not as
// components.
struct BearingCurve {
  std::vector<double> speeds;
  double load = 0.0, direction = 0.0;
  std::vector<zelbaros::BearingSolution> solutions;
};

py::array_t<double> column(const BearingCurve& c, const std::function<double(const zelbaros::BearingSolution&)>& f) {
  // One value per solution, with NaN wherever the search did not finish. The arrays stay the same
  // length as speeds and line up with them index by index.
  py::array_t<double> a(static_cast<py::ssize_t>(c.solutions.size()));
  auto r = a.mutable_unchecked<1>();
  for (std::size_t i = 0; i < c.solutions.size(); ++i) {
    const zelbaros::BearingSolution& s = c.solutions[i];
    r(static_cast<py::ssize_t>(i)) =
        s.status == zelbaros::Status::Finished ? f(s) : std::numeric_limits<double>::quiet_NaN();
  }
  return a;
}

BearingData bearing_from_kwargs(const py::kwargs& kw) {
  BearingData b;
  // Settings of the search and the solvers that suit the film of a plain
  // bearing to a small part of its clearance.
  b.X0 = 0.0;
  b.Y0 = 0.0;
  b.HLIM = 0.0;
  b.PZ = 0.0;
  b.NZ = 8;
  b.ACC = 1.0e-6;
  b.IMAX = 20000;
  b.DEPS = 0.05;
  b.TOLW = 1.0e-4;
  b.ISOM = 300;
  b.TOLG = 0.01;
  b.ITGMAX = 200;
  b.RELAX = 1.0;
  // By default each lobe has 72 circumferential divisions and there is one lobe from 0 to 360
  // degrees. An empty offsets list leaves the OFF1 and OFF2 fields as BearingData made them.
  int npts = 72;
  std::vector<std::pair<double, double>> lobes{{0.0, 360.0}};
  std::vector<std::pair<double, double>> offsets;
  // Records which of the four required keywords were given, in the order of names below.
  bool have[4] = {false, false, false, false};
  // Keys are matched exactly. Any other key raises TypeError, the way Python reports an unexpected
  // keyword.
  for (auto item : kw) {
    const std::string key = py::str(item.first);
    const py::handle v = item.second;
    if (key == "diameter") { b.D = number_of(v, key); have[0] = true; }
    else if (key == "length") { b.LB = number_of(v, key); have[1] = true; }
    else if (key == "clearance") { b.C = number_of(v, key); have[2] = true; }
    else if (key == "viscosity") { b.ETA = number_of(v, key); have[3] = true; }
    else if (key == "supply_pressure") b.PZ = number_of(v, key);
    else if (key == "min_film") b.HLIM = number_of(v, key);
    else if (key == "lobes") {
      // Giving lobes replaces the default lobe instead of adding to it. An empty iterable leaves
      // no lobes and is refused after the loop.
      lobes.clear();
      for (py::handle l : py::iter(v)) {
        // py::tuple converts any sequence, so a lobe may be given as a list as well as a tuple.
        // Each end must pass number_of.
        const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(l));
        if (t.size() != 2) throw py::value_error("lobes: give each lobe as (start_deg, end_deg)");
        lobes.emplace_back(number_of(t[0], "lobes"), number_of(t[1], "lobes"));
      }
    } else if (key == "offsets") {
      for (py::handle l : py::iter(v)) {
        const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(l));
        if (t.size() != 2) throw py::value_error("offsets: give each lobe's offset as (off1, off2), in units of the clearance");
        offsets.emplace_back(number_of(t[0], "offsets"), number_of(t[1], "offsets"));
      }
    } else if (key == "grid") {
      // One division count applies to every lobe, while the second number sets the axial
      // divisions. Both must be Python ints.
      const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(v));
      if (t.size() != 2) throw py::value_error("grid: give (circumferential divisions per lobe, axial divisions of the half-length)");
      npts = whole_of(t[0], "grid");
      b.NZ = whole_of(t[1], "grid");
    } else {
      throw py::type_error("Bearing: no keyword '" + key + "'");
    }
  }
  const char* names[4] = {"diameter", "length", "clearance", "viscosity"};
  for (int k = 0; k < 4; ++k)
    if (!have[k]) throw py::type_error(std::string("Bearing: give ") + names[k] + " (or a bearing data file)");
  // From 1 to 4 lobes are accepted. Five lobes, or an empty list, raises ValueError that states
  // the count.
  if (lobes.empty() || lobes.size() > 4) throw py::value_error("lobes: give 1 to 4 lobes, not " + std::to_string(lobes.size()));
  // Offsets are optional, but when given there must be exactly one pair per lobe. For example, 3
  // lobes with 2 offsets is refused.
  if (!offsets.empty() && offsets.size() != lobes.size())
    throw py::value_error("offsets: give one (off1, off2) per lobe: " + std::to_string(lobes.size()) + " lobes, " +
                          std::to_string(offsets.size()) + " offsets");
  // NSEG follows the number of lobes, and every lobe gets the same NPTS from grid.
  b.NSEG = static_cast<int>(lobes.size());
  for (std::size_t k = 0; k < lobes.size(); ++k) {
    b.seg[k].FI1 = lobes[k].first;
    b.seg[k].FI2 = lobes[k].second;
    b.seg[k].NPTS = npts;
    if (!offsets.empty()) {
      b.seg[k].OFF1 = offsets[k].first;
      b.seg[k].OFF2 = offsets[k].second;
    }
  }
  // The rest is checked as a bearing data file would be (speed 1 rev/min: the
  // scales at a speed are checked when it is solved).
  if (const zelbaros::DataProblem p = zelbaros::bearing_problem(b, 1.0)) {
    // Maps the library's field names back to the keywords a Python caller used. Both PZ and PZB
    // point to supply_pressure.
    static const std::pair<const char*, const char*> kNames[] = {
        {"ETA", "viscosity"}, {"D", "diameter"}, {"LB", "length"}, {"C", "clearance"},
        {"NSEG", "lobes"}, {"NZ", "grid"}, {"PZ", "supply_pressure"}, {"PZB", "supply_pressure"}};
    // rfind(prefix, 0) == 0 tests for a prefix, so names starting FIP are blamed on lobes and
    // names starting NPTS on grid. Unmapped names make the message start with "Bearing".
    std::string attr = p.name.rfind("FIP", 0) == 0 ? "lobes" : p.name.rfind("NPTS", 0) == 0 ? "grid" : "";
    for (const auto& [n, a] : kNames)
      if (p.name == n) attr = a;
    throw py::value_error((attr.empty() ? std::string("Bearing") : attr) + ": refused, " + p.name + " = " +
                          p.value + " cannot be run");
  }
  return b;
}

// `thermal`, refused for a case without its oil.
bool needs_oil(const CaseData& data, bool thermal) {
  // Refused only when a thermal run is asked for and the case has no oil. Otherwise thermal is
  // returned unchanged, so callers can check and assign in one statement.
  if (thermal && !data.oil)
    throw py::value_error("thermal: the case has no oil; give DAN/" + data.NAZWA +
                          ".OLE and read the case with read_case(path, oil=True)");
  return thermal;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The static equilibrium of a rotor in journal bearings, and its dynamics.";
  m.attr("__version__") = ZELBAROS_VERSION;

  // Registers CaseError as a subclass of ValueError, so `except ValueError` also catches a refused
  // case. The type is stored for raise_case_error.
  case_error_type() = py::exception<CaseError>(m, "CaseError", PyExc_ValueError);

  // --- Case ----------------------------------------------------------------
  py::class_<SupportView>(m, "Support", "A support of a case: its node and its bearing's data.")
      .def_property_readonly("node", [](const SupportView& v) { return v.s().NWP; })
      .def_property("viscosity", [](const SupportView& v) { return v.s().bearing.ETA; },
                    [](SupportView& v, py::handle x) {
                      // The value is converted before set() is called, so a non-number raises
                      // TypeError naming "supports[i].viscosity" before any copy is made. Whether
                      // the number can be run is judged by case_problem inside change(), and the
                      // same pattern holds for every setter of Support and Oil.
                      const double d = number_of(x, v.name("viscosity"));
                      v.set("viscosity", [&](BearingData& b) { b.ETA = d; });
                    }, "oil viscosity [Pa s] (ETA)")
      .def_property("clearance", [](const SupportView& v) { return v.s().bearing.C; },
                    [](SupportView& v, py::handle x) {
                      const double d = number_of(x, v.name("clearance"));
                      v.set("clearance", [&](BearingData& b) { b.C = d; });
                    }, "radial clearance [m] (C)")
      .def_property("length", [](const SupportView& v) { return v.s().bearing.LB; },
                    [](SupportView& v, py::handle x) {
                      const double d = number_of(x, v.name("length"));
                      v.set("length", [&](BearingData& b) { b.LB = d; });
                    }, "bearing length [m] (LB)")
      .def_property("diameter", [](const SupportView& v) { return v.s().bearing.D; },
                    [](SupportView& v, py::handle x) {
                      const double d = number_of(x, v.name("diameter"));
                      v.set("diameter", [&](BearingData& b) { b.D = d; });
                    }, "journal diameter [m] (D)")
      .def_property("supply_pressure", [](const SupportView& v) { return v.s().bearing.PZ; },
                    [](SupportView& v, py::handle x) {
                      const double d = number_of(x, v.name("supply_pressure"));
                      v.set("supply_pressure", [&](BearingData& b) { b.PZ = d; });
                    }, "oil supply pressure [Pa] (PZ)")
      .def_property("min_film", [](const SupportView& v) { return v.s().bearing.HLIM; },
                    [](SupportView& v, py::handle x) {
                      const double d = number_of(x, v.name("min_film"));
                      v.set("min_film", [&](BearingData& b) { b.HLIM = d; });
                    }, "admissible minimum film thickness [m] (HLIM)")
      .def_property("grid",
                    [](const SupportView& v) {
                      // For example, two lobes of 72 divisions with NZ 8 read as ((72, 72), 8).
                      const BearingData& b = v.s().bearing;
                      py::list npts;
                      for (int k = 0; k < b.NSEG; ++k) npts.append(b.seg[static_cast<std::size_t>(k)].NPTS);
                      return py::make_tuple(py::tuple(npts), b.NZ);
                    },
                    [](SupportView& v, py::handle x) {
                      const std::string what = v.name("grid");
                      // Accepts a tuple or list of two items. The first is either one int for
                      // every lobe, so (36, 8) sets 36 on each lobe, or one int per lobe, which
                      // must match NSEG.
                      if (!py::isinstance<py::tuple>(x) && !py::isinstance<py::list>(x))
                        throw py::type_error(what + ": give (divisions per lobe, axial divisions)");
                      const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(x));
                      if (t.size() != 2) throw py::value_error(what + ": give (divisions per lobe, axial divisions)");
                      std::vector<int> npts;
                      if (py::isinstance<py::int_>(t[0])) {
                        // A bool passes the int test here but is then refused by whole_of with
                        // TypeError.
                        npts.assign(static_cast<std::size_t>(v.s().bearing.NSEG), whole_of(t[0], what));
                      } else {
                        for (py::handle n : py::iter(t[0])) npts.push_back(whole_of(n, what));
                        if (npts.size() != static_cast<std::size_t>(v.s().bearing.NSEG))
                          throw py::value_error(what + ": " + std::to_string(npts.size()) + " divisions for " +
                                                std::to_string(v.s().bearing.NSEG) + " lobes");
                      }
                      const int nz = whole_of(t[1], what);
                      // Every count has been converted before the edit, so the edit itself cannot
                      // raise, and change() decides whether the new grid can be run.
                      v.set("grid", [&](BearingData& b) {
                        for (std::size_t k = 0; k < npts.size(); ++k) b.seg[k].NPTS = npts[k];
                        b.NZ = nz;
                      });
                    },
                    "(circumferential divisions of each lobe, axial divisions of the half-length)")
      .def_property_readonly("lobes", [](const SupportView& v) {
        // Read-only: the lobes' angles cannot be changed through a Support, only read as (start,
        // end) pairs.
        const BearingData& b = v.s().bearing;
        py::list l;
        for (int k = 0; k < b.NSEG; ++k) {
          const zelbaros::Segment& s = b.seg[static_cast<std::size_t>(k)];
          l.append(py::make_tuple(s.FI1, s.FI2));
        }
        return l;
      })
      .def("__repr__", [](const SupportView& v) {
        // The index is 0-based, like the position in Case.supports, while the node is the case's
        // NWP.
        return "<zelbaros.Support " + std::to_string(v.index) + " at node " + std::to_string(v.s().NWP) + ">";
      });

  py::class_<OilView>(m, "Oil", "The oil of a case's thermal model (DAN/NAZWA.OLE).")
      .def_property_readonly("grade", [](const OilView& v) { return v.o().GRADE; }, "ISO VG grade, or 0")
      .def_property_readonly("viscosity_points", [](const OilView& v) {
        // Only meaningful for grade 0, according to the docstring. The values are returned
        // whatever the grade.
        return py::make_tuple(py::make_tuple(v.o().T1, v.o().ETA1), py::make_tuple(v.o().T2, v.o().ETA2));
      }, "((T1 [deg C], ETA1 [Pa s]), (T2, ETA2)) of a grade 0")
      .def("viscosity_at", [](const OilView& v, double T) { return zelbaros::oil_viscosity(v.o(), T); },
           py::arg("T"), "dynamic viscosity [Pa s] at T [deg C]")
      .def_property("density", [](const OilView& v) { return v.o().RHO15; },
                    [](OilView& v, py::handle x) {
                      const double d = number_of(x, "oil.density");
                      v.set("density", [&](zelbaros::Oil& o) { o.RHO15 = d; });
                    }, "density at 15 deg C [kg/m^3] (RHO15)")
      .def_property("specific_heat", [](const OilView& v) { return v.o().CP; },
                    [](OilView& v, py::handle x) {
                      const double d = number_of(x, "oil.specific_heat");
                      v.set("specific_heat", [&](zelbaros::Oil& o) { o.CP = d; });
                    }, "[J/(kg K)] (CP)")
      .def_property("supply_temperature", [](const OilView& v) { return v.o().TSUP; },
                    [](OilView& v, py::handle x) {
                      const double d = number_of(x, "oil.supply_temperature");
                      v.set("supply_temperature", [&](zelbaros::Oil& o) { o.TSUP = d; });
                    }, "[deg C] (TSUP)")
      .def_property("carry_over", [](const OilView& v) { return v.o().LAMBDA; },
                    [](OilView& v, py::handle x) {
                      const double d = number_of(x, "oil.carry_over");
                      v.set("carry_over", [&](zelbaros::Oil& o) { o.LAMBDA = d; });
                    }, "fraction of the hot oil carried over to a lobe's inlet (LAMBDA)")
      .def_property("effective_factor", [](const OilView& v) { return v.o().KEFF; },
                    [](OilView& v, py::handle x) {
                      const double d = number_of(x, "oil.effective_factor");
                      v.set("effective_factor", [&](zelbaros::Oil& o) { o.KEFF = d; });
                    }, "effective temperature: inlet + this times the rise (KEFF)")
      .def_property("supply_temperatures",
                    [](const OilView& v) -> py::object {
                      // An empty per-support list reads as None. In that case supply_temperature
                      // holds for every support.
                      if (v.o().supply.empty()) return py::none();
                      return py::cast(v.o().supply);
                    },
                    [](OilView& v, py::handle x) {
                      // None stores an empty list, which reads back as None. A string is refused
                      // because iterating it would give characters, and the count must equal the
                      // number of supports.
                      std::vector<double> t;
                      if (!x.is_none()) {
                        if (py::isinstance<py::str>(x)) throw py::type_error("oil.supply_temperatures: give one number per support, or None");
                        for (py::handle e : py::iter(x)) t.push_back(number_of(e, "oil.supply_temperatures"));
                        if (t.size() != v.owner->data->supports.size())
                          throw py::value_error("oil.supply_temperatures: give " + std::to_string(v.owner->data->supports.size()) +
                                                " temperatures, one per support, or None");
                      }
                      // t is complete before the edit runs, and change() still checks the
                      // resulting oil on the copy.
                      v.set("supply_temperatures", [&](zelbaros::Oil& o) { o.supply = t; });
                    }, "one supply temperature per support [deg C], or None: supply_temperature for all");

  py::class_<Case, std::shared_ptr<Case>>(m, "Case", "A case as read from its directory; what a study changes is an attribute.")
      .def_property_readonly("name", [](const Case& c) {
        // The name drops trailing spaces from NAZWA. __repr__ uses NAZWA as stored, spaces
        // included.
        std::string n = c.data->NAZWA;
        while (!n.empty() && n.back() == ' ') n.pop_back();
        return n;
      })
      .def_property_readonly("directory", [](const Case& c) { return c.dir; })
      .def_property("speed", [](const Case& c) { return c.data->OBR; },
                    [](Case& c, py::handle x) {
                      const double d = number_of(x, "speed");
                      // Goes through change(), so a speed that the case check refuses leaves OBR
                      // unchanged.
                      change(c, "speed", [&](CaseData& data) { data.OBR = d; });
                    }, "shaft speed [rev/min] (OBR)")
      .def_property("loads",
                    [](const Case& c) {
                      // A fresh array is built on every read, so writing into it leaves the case
                      // untouched. Assign a whole new sequence to loads to change them.
                      py::array_t<double> a(static_cast<py::ssize_t>(c.data->loads.size()));
                      auto r = a.mutable_unchecked<1>();
                      for (std::size_t i = 0; i < c.data->loads.size(); ++i)
                        r(static_cast<py::ssize_t>(i)) = c.data->loads[i].QQ;
                      return a;
                    },
                    [](Case& c, py::handle x) {
                      // Converts the same way speeds_of does. The length must equal the case's
                      // number of loads, so a 2-D array or a wrong count is refused before any
                      // edit.
                      if (py::isinstance<py::str>(x)) throw py::type_error("loads: give a sequence of numbers");
                      py::array_t<double, py::array::c_style | py::array::forcecast> a;
                      try {
                        a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(x);
                      } catch (const py::error_already_set&) {
                        a = {};
                      }
                      if (!a) throw py::type_error("loads: give a sequence of numbers");
                      if (a.ndim() != 1 || static_cast<std::size_t>(a.size()) != c.data->loads.size())
                        throw py::value_error("loads: give " + std::to_string(c.data->loads.size()) +
                                              " values, one per load of the case, in a flat sequence");
                      std::vector<double> v(a.data(), a.data() + a.size());
                      // Values keep the order of the case file, v[i] going to loads[i]. Their
                      // sizes are judged only by case_problem inside change().
                      change(c, "loads", [&](CaseData& data) {
                        for (std::size_t i = 0; i < v.size(); ++i) data.loads[i].QQ = v[i];
                      });
                    }, "the value of each load [N or N m], in the order of the case file")
      .def_property_readonly("load_dofs", [](const Case& c) {
        py::array_t<int> a(static_cast<py::ssize_t>(c.data->loads.size()));
        auto r = a.mutable_unchecked<1>();
        for (std::size_t i = 0; i < c.data->loads.size(); ++i) r(static_cast<py::ssize_t>(i)) = c.data->loads[i].NKQ;
        return a;
      }, "the degree of freedom of each load (NKQ: node n owns 4n-3 ... 4n)")
      .def_property_readonly("supports", [](const std::shared_ptr<Case>& c) {
        // Each view holds this Case's shared_ptr. A Support taken from a case stays tied to that
        // case, even after copy().
        py::list l;
        for (std::size_t i = 0; i < c->data->supports.size(); ++i) l.append(SupportView{c, i});
        return l;
      })
      .def_property_readonly("oil", [](const std::shared_ptr<Case>& c) -> py::object {
        // None when the case was read without oil, or when its directory has no oil file.
        if (!c->data->oil) return py::none();
        return py::cast(OilView{c});
      }, "the oil of the thermal model (read_case(path, oil=True) of a case with DAN/NAZWA.OLE), else None")
      .def_property_readonly("warnings", [](const Case& c) {
        py::list l;
        for (const zelbaros::Warning& w : c.warnings) l.append(py::make_tuple(w.file, w.line, w.text));
        return l;
      }, "(file, line, text) of what the files hold that is probably a mistake")
      .def("copy", [](const Case& c) {
        // Copying the Case copies warnings, dir and the shared_ptr. data is then replaced by a
        // fresh CaseData, so a change to either case no longer reaches the other.
        auto n = std::make_shared<Case>(c);
        n->data = std::make_shared<CaseData>(*c.data);
        return n;
      })
      .def("__repr__", [](const Case& c) {
        return "<zelbaros.Case " + c.data->NAZWA + " at " + shown(c.data->OBR) + " rev/min>";
      });

  m.def("read_case", [](const std::filesystem::path& dir, const std::string& search, bool oil) {
    // The search name is checked before the disk is read, so a wrong name fails fast.
    const zelbaros::Search s = search_named(search);
    zelbaros::ReadResult in;
    {
      py::gil_scoped_release nogil;
      in = zelbaros::read_case(dir, s, oil);
    }
    // Any status other than Read raises CaseError carrying the refusal's text, file and line. A
    // line of 0 or an empty file becomes None.
    if (in.status != zelbaros::ReadStatus::Read) raise_case_error(in.refusal, in.refusal_file, in.refusal_line);
    auto c = std::make_shared<Case>();
    // The read data is moved into shared ownership so that Support and Oil views can refer to it.
    c->data = std::make_shared<CaseData>(std::move(in.data));
    c->warnings = std::move(in.warnings);
    c->dir = dir.string();
    return c;
  }, py::arg("path"), py::arg("search") = "standard", py::arg("oil") = false,
     "Reads the case directory `path` (DAN/AANAZWA and the files it names); with oil=True also "
     "its oil DAN/NAZWA.OLE where there is one, for runs with thermal=True.");

  // --- a bearing's state -------------------------------------------------------
  py::class_<BearingState>(m, "BearingState", "A bearing at its equilibrium, in the rotordynamic frame.")
      .def_readonly("status", &BearingState::status)
      .def_property_readonly("stop", [](const BearingState& s) { return s.stop.empty() ? py::object(py::none()) : py::object(py::str(s.stop)); })
      .def_readonly("message", &BearingState::message)
      .def_readonly("support", &BearingState::support)
      .def_readonly("node", &BearingState::node)
      .def_property_readonly("eps", [](const BearingState& s) { return s.b.EPS; }, "eccentricity ratio")
      .def_property_readonly("attitude_deg", [](const BearingState& s) { return zelbaros::study::attitude_deg(s.b.chi.GAM); },
                             "attitude angle of the journal [degrees, 0..360, from x towards y]")
      .def_property_readonly("position", [](const BearingState& s) {
        py::array_t<double> a(2);
        a.mutable_at(0) = s.b.x;
        a.mutable_at(1) = s.b.y;
        return a;
      }, "journal centre from the bearing centre (x, y) [m]")
      .def_property_readonly("load", [](const BearingState& s) {
        py::array_t<double> a(2);
        a.mutable_at(0) = s.b.WX;
        a.mutable_at(1) = s.b.WY;
        return a;
      }, "load on the bearing (x, y) [N]")
      .def_property_readonly("K", [](const BearingState& s) {
        const auto c = zelbaros::rotordynamic_coefficients(s.b);
        return matrix2(c.kxx, c.kxy, c.kyx, c.kyy);
      }, "stiffness [N/m]: F = -K x - C xdot")
      .def_property_readonly("C", [](const BearingState& s) {
        const auto c = zelbaros::rotordynamic_coefficients(s.b);
        return matrix2(c.cxx, c.cxy, c.cyx, c.cyy);
      }, "damping [N s/m]: F = -K x - C xdot")
      .def_property_readonly("friction_power_W", [](const BearingState& s) { return s.b.chi.GM * 1000.0; })
      .def_property_readonly("flow_m3_per_s", [](const BearingState& s) { return s.b.chi.QC; })
      .def_property_readonly("peak_pressure_Pa", [](const BearingState& s) { return s.b.chi.PMAX; })
      .def_property_readonly("min_film_m", [](const BearingState& s) { return s.b.chi.HMIN; })
      .def_property_readonly("residual_N", [](const BearingState& s) { return s.b.residual; })
      .def_property_readonly("thermal", [](const BearingState& s) -> py::object {
        if (!s.b.thermal) return py::none();
        const zelbaros::BearingThermal& t = *s.b.thermal;
        py::dict d;
        d["T_in"] = t.T_in;
        d["T_out"] = t.T_out;
        d["T_eff"] = t.T_eff;
        d["delta_T"] = t.delta_T;
        d["viscosity"] = t.viscosity;
        d["inflow"] = t.inflow;
        d["side_flow"] = t.side_flow;
        d["supply_flow"] = t.supply_flow;
        d["friction_W"] = t.friction;
        d["passes"] = t.passes;
        return d;
      }, "the heat balance of a run with thermal=True (temperatures in deg C, flows in m^3/s), else None")
      .def("as_dict", &bearing_dict)
      .def("__repr__", [](const BearingState& s) {
        if (s.status != "finished") return "<zelbaros.BearingState " + s.status + ": " + s.message + ">";
        return "<zelbaros.BearingState eps " + shown(s.b.EPS) + ", attitude " +
               shown(zelbaros::study::attitude_deg(s.b.chi.GAM)) + " deg>";
      });

  // --- run -----------------------------------------------------------------------
  py::class_<Result>(m, "Result", "A run of a case: its outcome and results.")
      .def_property_readonly("status", [](const Result& r) { return zelbaros::status_name(r.r.status); })
      .def_property_readonly("exit_status", [](const Result& r) { return zelbaros::exit_status(r.r.status); })
      .def_property_readonly("stop", [](const Result& r) { return stop_of(r.r); })
      .def_property_readonly("message", [](const Result& r) { return r.r.stop.message; })
      .def_property_readonly("search", [](const Result& r) { return zelbaros::report::search_name(r.r.search); })
      .def_property_readonly("passes", [](const Result& r) { return r.r.passes.empty() ? 0 : r.r.passes.back().ITERG; })
      .def_property_readonly("bearings", [](const Result& r) {
        py::list l;
        for (std::size_t s = 0; s < r.r.bearings.size(); ++s) {
          BearingState st;
          st.support = static_cast<int>(s) + 1;
          st.node = r.data->supports[s].NWP;
          st.b = r.r.bearings[s];
          st.b.segments = {};
          st.C = r.data->supports[s].bearing.C;
          l.append(st);
        }
        return l;
      })
      .def_property_readonly("nodes", [](const Result& r) {
        py::array_t<double> a({static_cast<py::ssize_t>(r.r.nodes.size()), py::ssize_t{4}});
        auto v = a.mutable_unchecked<2>();
        for (std::size_t i = 0; i < r.r.nodes.size(); ++i) {
          const auto k = static_cast<py::ssize_t>(i);
          v(k, 0) = r.r.nodes[i].UX;
          v(k, 1) = r.r.nodes[i].FX;
          v(k, 2) = r.r.nodes[i].UY;
          v(k, 3) = r.r.nodes[i].FY;
        }
        return a;
      }, "per node: x displacement [m], rotation in the x plane [rad], y displacement [m], rotation in the y plane [rad]")
      .def_property_readonly("reactions", [](const Result& r) {
        py::array_t<double> a({static_cast<py::ssize_t>(r.r.reactions.size()), py::ssize_t{2}});
        auto v = a.mutable_unchecked<2>();
        for (std::size_t i = 0; i < r.r.reactions.size(); ++i) {
          v(static_cast<py::ssize_t>(i), 0) = r.r.reactions[i][0];
          v(static_cast<py::ssize_t>(i), 1) = r.r.reactions[i][1];
        }
        return a;
      }, "per support: reaction (x, y) [N]")
      .def("to_json", &result_json, py::arg("notice") = "",
           "The result file's text, as `zelbaros run --report` writes WYN/NAZWA.json.")
      .def("__repr__", [](const Result& r) {
        return std::string("<zelbaros.Result ") + zelbaros::status_name(r.r.status) + ">";
      });

  m.def("run", [](const Case& c, const std::string& search, bool thermal) {
    // Search name and oil are checked before anything is copied or run.
    const zelbaros::Search s = search_named(search);
    thermal = needs_oil(*c.data, thermal);
    Result res;
    // The copy is taken while the GIL is held, so no other Python thread can be changing the case
    // during the copy. The run then works on the copy alone, and the Result keeps it.
    res.data = std::make_shared<const CaseData>(*c.data);
    {
      py::gil_scoped_release nogil;
      zelbaros::RunOptions ro;
      ro.search = s;
      ro.thermal = thermal;
      ro.keep_fields = true;  // the result file holds the pressure fields
      res.r = zelbaros::run(*res.data, ro);
    }
    return res;
  }, py::arg("case"), py::arg("search") = "standard", py::arg("thermal") = false,
     "Runs the case; a run that stops returns its result with status and stop.");

  // --- sweep -----------------------------------------------------------------------
  py::class_<Sweep>(m, "_Sweep")
      .def("csv", [](const Sweep& s) { return zelbaros::study::sweep_csv(*s.data, s.points); })
      .def("json", [](const Sweep& s) { return zelbaros::study::sweep_json(*s.data, s.points); })
      .def("write_csv", [](const Sweep& s, const std::filesystem::path& path) {
        // The CSV text is built with the GIL held. Only the file write runs without it, and
        // write_whole returns an error text that is empty on success.
        const std::string text = zelbaros::study::sweep_csv(*s.data, s.points);
        std::string e;
        {
          py::gil_scoped_release nogil;
          e = zelbaros::output::write_whole(path, text);
        }
        if (!e.empty()) throw py::value_error("to_csv: " + e);  // OSError-like reason
      })
      .def_property_readonly("statuses", [](const Sweep& s) {
        py::list l;
        for (const auto& p : s.points) l.append(zelbaros::status_name(p.result.status));
        return l;
      })
      .def_property_readonly("messages", [](const Sweep& s) {
        py::list l;
        for (const auto& p : s.points) l.append(p.result.stop.message);
        return l;
      })
      .def_property_readonly("speeds", [](const Sweep& s) {
        std::vector<double> v;
        for (const auto& p : s.points) v.push_back(p.OBR);
        // With no base object given, pybind11 copies the values into a new array, so the local
        // vector can go when this returns.
        return py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data());
      })
      .def_property_readonly("supports", [](const Sweep& s) { return s.data->supports.size(); })
      .def_property_readonly("nodes", [](const Sweep& s) {
        py::list l;
        for (const auto& sp : s.data->supports) l.append(sp.NWP);
        return l;
      });

  m.def("_sweep", [](const Case& c, const py::object& speeds, const py::object& jobs, const std::string& search,
                     const py::object& progress, bool thermal) {
    Sweep sw;
    // The sweep works on its own copy of the case, so Python may change the Case while the sweep
    // runs. All arguments are checked before any thread starts.
    sw.data = std::make_shared<const CaseData>(*c.data);
    const std::vector<double> v = speeds_of(speeds, "speeds");
    zelbaros::study::SweepOptions opt;
    opt.jobs = jobs_of(jobs);
    opt.search = search_named(search);
    opt.thermal = needs_oil(*c.data, thermal);
    zelbaros::study::StudyControl control;
    opt.control = &control;
    // The total is the number of speeds. sw.points is written by the worker and read only after
    // watched() has joined it.
    watched(control, v.size(), progress, [&] { sw.points = zelbaros::study::sweep(*sw.data, v, opt); });
    return sw;
  }, py::arg("case"), py::arg("speeds"), py::arg("jobs") = py::none(), py::arg("search") = "standard",
     py::arg("progress") = py::none(), py::arg("thermal") = false);

  // --- dynamics ---------------------------------------------------------------------
  py::class_<Dynamics>(m, "_Dynamics")
      .def_readonly("json", &Dynamics::json)
      .def_readonly("csv", &Dynamics::csv)
      .def_readonly("unbalance_csv", &Dynamics::unbalance_csv);

  m.def("_dynamics", [](const Case& c, const py::object& speeds, int modes, const py::object& unbalance,
                        const py::object& jobs, const std::string& search, const py::object& progress,
                        bool thermal, const py::object& operating, const py::object& range,
                        double min_log_dec, const py::object& running_clearance) {
    const std::vector<double> v = speeds_of(speeds, "speeds");
    zelbaros::study::DynamicsOptions opt;
    opt.jobs = jobs_of(jobs);
    opt.search = search_named(search);
    opt.thermal = needs_oil(*c.data, thermal);
    // What the verdict is judged against, checked as the command checks it.
    zelbaros::study::VerdictOptions& vo = opt.verdict;
    // operating is optional. When given, it must be a finite number above 0, and the negated test
    // also refuses NaN.
    if (!operating.is_none()) {
      vo.operating_rpm = number_of(operating, "operating");
      if (!(vo.operating_rpm > 0.0) || !std::isfinite(vo.operating_rpm))
        throw py::value_error("operating: " + shown(vo.operating_rpm) + " rev/min; give a speed above 0");
    }
    if (!range.is_none()) {
      // py::tuple converts a list too, so (1000, 3000) and [1000, 3000] both work.
      const py::tuple r = py::tuple(range);
      if (r.size() != 2) throw py::value_error("range: give (min_rpm, max_rpm)");
      vo.range_lo_rpm = number_of(r[0], "range");
      vo.range_hi_rpm = number_of(r[1], "range");
      // The lower speed must be above 0 and the upper one finite and not below it. For example,
      // (1000, 500) and (0, 3000) are refused, while (1000, 1000) is accepted.
      if (!(vo.range_lo_rpm > 0.0) || !std::isfinite(vo.range_hi_rpm) || vo.range_hi_rpm < vo.range_lo_rpm)
        throw py::value_error("range: (" + shown(vo.range_lo_rpm) + ", " + shown(vo.range_hi_rpm) +
                              ") is not two speeds above 0 rev/min, min <= max");
    }
    if (!std::isfinite(min_log_dec)) throw py::value_error("min_log_dec: " + shown(min_log_dec) + " is not a number");
    vo.min_log_dec = min_log_dec;
    // Nodes are numbered from 1 to the number of elements plus one. For example, 10 elements give
    // nodes 1 to 11.
    const int all_nodes = static_cast<int>(c.data->elements.size()) + 1;
    for (py::handle h : running_clearance) {
      // Each entry must be a pair of node and microns. The node must be a Python int and the
      // microns a finite number above 0.
      const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(h));
      if (t.size() != 2) throw py::value_error("running_clearance: give each as (node, microns)");
      zelbaros::study::RunningClearance rc;
      rc.node = whole_of(t[0], "running_clearance node");
      rc.microns = number_of(t[1], "running_clearance microns");
      if (rc.node < 1 || rc.node > all_nodes)
        throw py::value_error("running_clearance: node " + std::to_string(rc.node) +
                              " is not a node of the shaft (1 to " + std::to_string(all_nodes) + ")");
      if (!(rc.microns > 0.0) || !std::isfinite(rc.microns))
        throw py::value_error("running_clearance: " + shown(rc.microns) + " um; give a clearance above 0");
      vo.clearances.push_back(rc);
    }
    {
      // The operating speed and range the verdict will use, taken from these options and the case.
      // The speed must lie inside the range, so for example operating 5000 with range (1000, 3000)
      // is refused.
      const double op = vo.operating(*c.data), lo = vo.lo(*c.data), hi = vo.hi(*c.data);
      if (!(op > 0.0)) throw py::value_error("operating: the case's speed is not above 0 rev/min; give operating=RPM");
      if (op < lo || op > hi)
        throw py::value_error("operating: " + shown(op) + " rev/min lies outside the range (" + shown(lo) + ", " +
                              shown(hi) + ")");
    }
    // The number of modes is limited to 1 to 100. The default, 6, is set in the binding below.
    if (modes < 1 || modes > 100) throw py::value_error("modes: " + std::to_string(modes) + "; give 1 to 100");
    opt.modes = modes;
    const int nodes = static_cast<int>(c.data->elements.size()) + 1;
    for (py::handle u : unbalance) {
      const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(u));
      if (t.size() < 2 || t.size() > 3)
        throw py::value_error("unbalance: give each as (node, amount_kg_m) or (node, amount_kg_m, phase_deg)");
      zelbaros::dynamics::Unbalance ub;
      ub.node = whole_of(t[0], "unbalance node");
      ub.amount = number_of(t[1], "unbalance amount");
      // A pair leaves the phase at 0 degrees. The amount may be 0 but not negative, and the node
      // uses the same 1 to N numbering as running_clearance.
      ub.phase_deg = t.size() == 3 ? number_of(t[2], "unbalance phase") : 0.0;
      if (ub.node < 1 || ub.node > nodes)
        throw py::value_error("unbalance: node " + std::to_string(ub.node) + " is not a node of the shaft (1 to " +
                              std::to_string(nodes) + ")");
      if (!std::isfinite(ub.amount) || ub.amount < 0.0)
        throw py::value_error("unbalance: amount " + shown(ub.amount) + " kg m; give a finite amount, 0 or more");
      if (!std::isfinite(ub.phase_deg)) throw py::value_error("unbalance: phase " + shown(ub.phase_deg) + " is not an angle");
      opt.unbalances.push_back(ub);
    }
    zelbaros::study::StudyControl control;
    opt.control = &control;
    Dynamics d;
    zelbaros::study::DynamicsStudy st;
    // The total is one more than the number of speeds, so progress can show one further step
    // beyond the speeds.
    watched(control, v.size() + 1, progress, [&] {
      // The JSON and CSV texts are also built inside the worker. Their time therefore falls under
      // the same Ctrl-C and progress watch as the study.
      st = zelbaros::study::dynamics_study(*c.data, v, opt);
      d.json = zelbaros::study::dynamics_json(*c.data, opt, st);
      d.csv = zelbaros::study::dynamics_csv(st);
      // The unbalance table is made only when unbalances were given. Otherwise unbalance_csv stays
      // empty.
      if (!opt.unbalances.empty()) d.unbalance_csv = zelbaros::study::unbalance_csv(st);
    });
    return d;
  }, py::arg("case"), py::arg("speeds"), py::arg("modes") = 6, py::arg("unbalance") = py::list(),
     py::arg("jobs") = py::none(), py::arg("search") = "standard", py::arg("progress") = py::none(),
     py::arg("thermal") = false, py::arg("operating") = py::none(), py::arg("range") = py::none(),
     py::arg("min_log_dec") = 0.1, py::arg("running_clearance") = py::list());

  // --- a single bearing ----------------------------------------------------------------
  py::class_<BearingCurve>(m, "BearingCurve", "A bearing's equilibrium and coefficients over speed under one load.")
      .def_property_readonly("speeds", [](const BearingCurve& c) {
        // The speeds are copied into a new array, so changing it does not change the curve.
        return py::array_t<double>(static_cast<py::ssize_t>(c.speeds.size()), c.speeds.data());
      })
      .def_property_readonly("frequency", [](const BearingCurve& c) {
        py::array_t<double> a(static_cast<py::ssize_t>(c.speeds.size()));
        for (std::size_t i = 0; i < c.speeds.size(); ++i)
          a.mutable_at(static_cast<py::ssize_t>(i)) = zelbaros::study::angular_speed(c.speeds[i]);
        return a;
      }, "angular speed [rad/s]")
      .def_property_readonly("status", [](const BearingCurve& c) {
        py::list l;
        for (const auto& s : c.solutions) l.append(zelbaros::status_name(s.status));
        return l;
      })
      .def_property_readonly("messages", [](const BearingCurve& c) {
        py::list l;
        for (const auto& s : c.solutions) l.append(s.stop.message);
        return l;
      })
      .def_property_readonly("eps", [](const BearingCurve& c) { return column(c, [](const auto& s) { return s.bearing.EPS; }); })
      .def_property_readonly("attitude_deg", [](const BearingCurve& c) {
        return column(c, [](const auto& s) { return zelbaros::study::attitude_deg(s.bearing.chi.GAM); });
      })
      .def_property_readonly("friction_power_W", [](const BearingCurve& c) { return column(c, [](const auto& s) { return s.bearing.chi.GM * 1000.0; }); })
      .def_property_readonly("flow_m3_per_s", [](const BearingCurve& c) { return column(c, [](const auto& s) { return s.bearing.chi.QC; }); })
      .def_property_readonly("peak_pressure_Pa", [](const BearingCurve& c) { return column(c, [](const auto& s) { return s.bearing.chi.PMAX; }); })
      .def_property_readonly("min_film_m", [](const BearingCurve& c) { return column(c, [](const auto& s) { return s.bearing.chi.HMIN; }); })
      .def_property_readonly("K", [](const BearingCurve& c) {
        // The coefficients are computed for every solution, but NaN is stored wherever the search
        // did not finish. The shape stays (n, 2, 2) with n equal to the number of speeds.
        py::array_t<double> a({static_cast<py::ssize_t>(c.solutions.size()), py::ssize_t{2}, py::ssize_t{2}});
        auto r = a.mutable_unchecked<3>();
        for (std::size_t i = 0; i < c.solutions.size(); ++i) {
          const bool ok = c.solutions[i].status == zelbaros::Status::Finished;
          const auto k = zelbaros::rotordynamic_coefficients(c.solutions[i].bearing);
          const double nan = std::numeric_limits<double>::quiet_NaN();
          const auto n = static_cast<py::ssize_t>(i);
          r(n, 0, 0) = ok ? k.kxx : nan;
          r(n, 0, 1) = ok ? k.kxy : nan;
          r(n, 1, 0) = ok ? k.kyx : nan;
          r(n, 1, 1) = ok ? k.kyy : nan;
        }
        return a;
      }, "stiffness per speed, shape (n, 2, 2) [N/m]; NaN where the search stopped")
      .def_property_readonly("C", [](const BearingCurve& c) {
        py::array_t<double> a({static_cast<py::ssize_t>(c.solutions.size()), py::ssize_t{2}, py::ssize_t{2}});
        auto r = a.mutable_unchecked<3>();
        for (std::size_t i = 0; i < c.solutions.size(); ++i) {
          const bool ok = c.solutions[i].status == zelbaros::Status::Finished;
          const auto k = zelbaros::rotordynamic_coefficients(c.solutions[i].bearing);
          const double nan = std::numeric_limits<double>::quiet_NaN();
          const auto n = static_cast<py::ssize_t>(i);
          r(n, 0, 0) = ok ? k.cxx : nan;
          r(n, 0, 1) = ok ? k.cxy : nan;
          r(n, 1, 0) = ok ? k.cyx : nan;
          r(n, 1, 1) = ok ? k.cyy : nan;
        }
        return a;
      }, "damping per speed, shape (n, 2, 2) [N s/m]; NaN where the search stopped");

  py::class_<Bearing>(m, "Bearing", "One bearing without a rotor: from a bearing data file or from its sizes.")
      .def(py::init([](const py::args& args, const py::kwargs& kw) {
             // No positional argument means the bearing is built from keywords. One positional and
             // no keywords means a file. Any mix, or more than one positional, raises TypeError.
             if (args.size() == 0) return Bearing{bearing_from_kwargs(kw)};
             if (args.size() > 1 || kw.size() > 0)
               throw py::type_error("Bearing: give a bearing data file, or the bearing's sizes as keywords");
             // The pybind11 filesystem caster accepts str and os.PathLike objects.
             const std::filesystem::path path = args[0].cast<std::filesystem::path>();
             zelbaros::BearingRead in;
             {
               py::gil_scoped_release nogil;
               in = zelbaros::read_bearing(path);
             }
             // A refused file raises CaseError with its text, file and line, as read_case does.
             if (!in.read) raise_case_error(in.refusal, in.refusal_file, in.refusal_line);
             return Bearing{in.data};
           }),
           "Bearing(path) reads a bearing data file; Bearing(diameter=, length=, clearance=, viscosity=, "
           "lobes=[(start_deg, end_deg), ...], offsets=[(off1, off2), ...], supply_pressure=, grid=(npts, nz), "
           "min_film=) forms one (default: one 360-degree lobe, grid (72, 8)).")
      .def_property_readonly("diameter", [](const Bearing& b) { return b.data.D; })
      .def_property_readonly("length", [](const Bearing& b) { return b.data.LB; })
      .def_property_readonly("clearance", [](const Bearing& b) { return b.data.C; })
      .def_property_readonly("viscosity", [](const Bearing& b) { return b.data.ETA; })
      .def_property_readonly("supply_pressure", [](const Bearing& b) { return b.data.PZ; })
      .def_property_readonly("lobes", [](const Bearing& b) {
        py::list l;
        for (int k = 0; k < b.data.NSEG; ++k)
          l.append(py::make_tuple(b.data.seg[static_cast<std::size_t>(k)].FI1, b.data.seg[static_cast<std::size_t>(k)].FI2));
        return l;
      })
      .def("solve", [](const Bearing& b, double load, double speed, double direction, const std::string& search) {
        check_load(load, direction);
        // The speed must be finite and nonzero, but negative speeds pass here, unlike
        // coefficients, whose speeds must lie above 0.
        if (!std::isfinite(speed) || speed == 0.0) throw py::value_error("speed_rpm: " + shown(speed) + "; give a speed other than 0");
        zelbaros::BearingOptions o;
        o.search = search_named(search);
        double WX = 0.0, WY = 0.0;
        // The default direction of -90 degrees gives WX 0 and WY -load, which means straight down.
        load_components(load, direction, WX, WY);
        zelbaros::BearingSolution s;
        {
          py::gil_scoped_release nogil;
          s = zelbaros::solve_bearing(b.data, speed, WX, WY, o);
        }
        // Only a refusal raises ValueError. A search that stopped in any other way is returned,
        // with its status, stop and message set.
        if (s.status == zelbaros::Status::Refused) throw py::value_error("solve: " + s.stop.message);
        return state_of(s, b.data.C);
      }, py::arg("load_N"), py::arg("speed_rpm"), py::arg("direction_deg") = -90.0, py::arg("search") = "standard",
         "The journal's equilibrium under `load_N` pushing it towards `direction_deg` (-90: down).")
      .def("coefficients", [](const Bearing& b, const py::object& speeds, double load, double direction,
                              const py::object& jobs, const std::string& search, const py::object& progress) {
        // Speeds go through speeds_of, so each must lie above 0 and at most 1e6 rev/min.
        const std::vector<double> v = speeds_of(speeds, "speeds_rpm");
        check_load(load, direction);
        zelbaros::BearingOptions o;
        o.search = search_named(search);
        const unsigned n_jobs = jobs_of(jobs);
        BearingCurve curve;
        curve.speeds = v;
        curve.load = load;
        curve.direction = direction;
        // Sized before the pool starts, so each task writes only its own index without locking. An
        // index skipped after a cancel keeps a default solution.
        curve.solutions.resize(v.size());
        double WX = 0.0, WY = 0.0;
        load_components(load, direction, WX, WY);
        zelbaros::study::StudyControl control;
        // The worker threads solve from this copy instead of from the Bearing that Python owns.
        const BearingData data = b.data;
        watched(control, v.size(), progress, [&] {
          zelbaros::study::run_pool(v.size(), n_jobs, [&](std::size_t i) {
            // After a cancel, the remaining indices return at once. watched() then raises, so a
            // partly filled curve is never returned.
            if (control.cancelled()) return;
            curve.solutions[i] = zelbaros::solve_bearing(data, v[i], WX, WY, o);
            // Counts finished speeds for the progress callback, which watched() reads through
            // control.done.
            ++control.done;
          });
        });
        // The first refused speed raises ValueError with its message. Stops of any other kind stay
        // in the curve as NaN columns.
        for (const auto& s : curve.solutions)
          if (s.status == zelbaros::Status::Refused) throw py::value_error("coefficients: " + s.stop.message);
        return curve;
      }, py::arg("speeds_rpm"), py::arg("load_N"), py::arg("direction_deg") = -90.0, py::arg("jobs") = py::none(),
         py::arg("search") = "standard", py::arg("progress") = py::none(),
         "The equilibrium and the coefficients at every speed, on every core.");

}
