// dynamics_command: `zelbaros dynamics --speed FROM:TO:STEP|LIST [-C DIR] [--jobs N]
// [--search standard|newton] [--modes N] [--unbalance NODE:AMOUNT[:PHASE] ...]`: the
// damped modes of the rotor in its bearings over speed, the stability threshold, the
// critical speeds and the unbalance response, with their tables and page.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "study/study.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

namespace {

constexpr const char* kHelp =
    "Usage: zelbaros dynamics --speed FROM:TO:STEP|S1,S2,... [-C DIR] [--jobs N]\n"
    "                         [--search standard|newton] [--modes N] [--thermal]\n"
    "                         [--unbalance NODE:AMOUNT[:PHASE] ...]\n"
    "\n"
    "At every speed [rev/min] solves the case of DIR (the working directory unless\n"
    "given) as a run would, from the case's own start positions, then finds the\n"
    "damped modes of the rotor in its bearings about that equilibrium: shaft\n"
    "elements with their mass and rotary and polar inertia, the discs of\n"
    "DAN/NAZWA.TAR, each film's eight coefficients at that speed (and the .GAF\n"
    "structure in series with IGAF = 2). The speeds run in parallel; a speed that\n"
    "stops is recorded and the others go on (docs/dynamics.md).\n"
    "\n"
    "Writes into DIR/WYN/:\n"
    "  NAZWA.dynamics.csv    one row per speed and mode: frequency, whirl, whirl\n"
    "                        ratio, logarithmic decrement, damping ratio\n"
    "  NAZWA.dynamics.json   the same with the stability threshold (narrowed by\n"
    "                        static solutions between the speeds), the critical\n"
    "                        speeds, mode shapes and the unbalance response\n"
    "  NAZWA.dynamics.html   Campbell diagram, decrement, mode shapes, Bode plot\n"
    "  NAZWA.unbalance.csv   with --unbalance: one row per speed and support or\n"
    "                        disc node: amplitude and phase in x and y, orbit\n"
    "\n"
    "Options:\n"
    "  --speed FROM:TO:STEP  speeds FROM, FROM+STEP, ... up to TO [rev/min]\n"
    "  --speed S1,S2,...     the listed speeds [rev/min], each once\n"
    "  -C DIR, -CDIR         the case directory (holding DAN/ and WYN/)\n"
    "  --jobs N              threads (default: the processors available)\n"
    "  --search standard|newton\n"
    "                        the bearing search of the static solutions\n"
    "  --thermal             every static solution at its running temperature (as\n"
    "                        `zelbaros run --thermal`, docs/thermal.md): the film\n"
    "                        coefficients, and so the threshold, at that temperature\n"
    "  --modes N             damped modes kept at each speed (default 6)\n"
    "  --unbalance NODE:AMOUNT[:PHASE]\n"
    "                        an unbalance of AMOUNT [kg m] at NODE, at PHASE\n"
    "                        [degrees, from x towards y; default 0]; repeat for more\n"
    "  --operating RPM       the operating speed the verdict judges (default: the\n"
    "                        case's speed); it is added to the speeds\n"
    "  --range MIN:MAX       the operating range [rev/min] (default: the operating\n"
    "                        speed alone); its ends are added to the speeds\n"
    "  --min-log-dec D       the smallest logarithmic decrement accepted in the\n"
    "                        range (default 0.1)\n"
    "  --running-clearance NODE:MICRONS\n"
    "                        the diametral running clearance at NODE [um]: the\n"
    "                        peak-to-peak response over the range may use 75 %\n"
    "                        of it; repeat for more\n"
    "  --critical-map        also the undamped critical speed map: the lowest 4\n"
    "                        undamped critical speeds against a support stiffness\n"
    "                        swept over five decades (the same at every support),\n"
    "                        with the films' kxx and kyy over the speeds\n"
    "  --tag NAME            write WYN/NAZWA.NAME.dynamics.* (letters, digits, '-',\n"
    "                        '_'), so that studies of one case do not replace each\n"
    "                        other\n"
    "  -h, --help            this text\n"
    "\n"
    "The verdict (console, JSON and page) passes only when the smallest decrement\n"
    "in the range reaches the limit, every resonance keeps the separation margin\n"
    "its amplification factor requires from the range, and the response stays\n"
    "within the running clearances given; an item that cannot be checked is \"not\n"
    "assessed\" and the verdict does not pass (docs/dynamics.md).\n"
    "\n"
    "Exit status: 0 every speed finished, 2 some speeds stopped (or their modes\n"
    "could not be found), 1 case data refused, a table could not be written or a\n"
    "speed ran out of memory, 64 command line not understood. The verdict does not\n"
    "change it.\n";

constexpr Option kOptions[] = {
    {"directory", 'C', true, true}, {"speed", 0, true}, {"jobs", 0, true},
    {"search", 0, true},      {"modes", 0, true},     {"unbalance", 0, true},
    {"operating", 0, true},   {"range", 0, true},     {"min-log-dec", 0, true},
    {"running-clearance", 0, true}, {"tag", 0, true}, {"critical-map", 0, false},
    {"thermal", 0, false},    {"help", 'h', false},
};

constexpr int kMaxModes = 200;
constexpr int kMapModes = 4;  // the modes of the undamped critical speed map

bool number(std::string_view t, double& v) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size() && std::isfinite(v);
}

bool integer(std::string_view t, int& v) {
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// NODE:AMOUNT[:PHASE]; the node is checked against the case once it is read.
std::string unbalance_problem(const std::string& text, zelbaros::dynamics::Unbalance& u) {
  const std::size_t a = text.find(':');
  const std::size_t b = a == std::string::npos ? a : text.find(':', a + 1);
  const std::string_view t = text;
  if (a == std::string::npos || (b != std::string::npos && t.find(':', b + 1) != std::string::npos))
    return "unbalance '" + text + "' is not NODE:AMOUNT[:PHASE]";
  if (!integer(t.substr(0, a), u.node) || u.node < 1)
    return "unbalance '" + text + "': the node is not a node number";
  const std::string_view amount =
      b == std::string::npos ? t.substr(a + 1) : t.substr(a + 1, b - a - 1);
  if (!number(amount, u.amount) || u.amount < 0.0)
    return "unbalance '" + text + "': the amount is not a number of kg m, 0 or more";
  u.phase_deg = 0.0;
  if (b != std::string::npos && !number(t.substr(b + 1), u.phase_deg))
    return "unbalance '" + text + "': the phase is not a number of degrees";
  return {};
}

// NODE:MICRONS, the node checked against the case once it is read.
std::string clearance_problem(const std::string& text, study::RunningClearance& c) {
  const std::size_t a = text.find(':');
  const std::string_view t = text;
  if (a == std::string::npos || t.find(':', a + 1) != std::string::npos)
    return "running clearance '" + text + "' is not NODE:MICRONS";
  if (!integer(t.substr(0, a), c.node) || c.node < 1)
    return "running clearance '" + text + "': the node is not a node number";
  if (!number(t.substr(a + 1), c.microns) || !(c.microns > 0.0))
    return "running clearance '" + text + "': the clearance is not a number of micrometres above 0";
  return {};
}

// --operating, --range, --min-log-dec and --running-clearance.
std::string verdict_problem(const Parsed& p, study::VerdictOptions& v) {
  if (p.has("operating") && (!number(p.value("operating"), v.operating_rpm) || !(v.operating_rpm > 0.0)))
    return "--operating '" + p.value("operating") + "' is not a speed above 0 rev/min";
  if (p.has("range")) {
    const std::string text = p.value("range");
    const std::size_t a = text.find(':');
    const std::string_view t = text;
    if (a == std::string::npos || !number(t.substr(0, a), v.range_lo_rpm) ||
        !number(t.substr(a + 1), v.range_hi_rpm) || !(v.range_lo_rpm > 0.0) ||
        v.range_hi_rpm < v.range_lo_rpm)
      return "--range '" + text + "' is not MIN:MAX, two speeds above 0 rev/min, MIN <= MAX";
  }
  if (p.has("min-log-dec") && !number(p.value("min-log-dec"), v.min_log_dec))
    return "--min-log-dec '" + p.value("min-log-dec") + "' is not a number";
  for (const auto& [name, value] : p.options) {
    if (name != "running-clearance") continue;
    study::RunningClearance c;
    if (std::string e = clearance_problem(value, c); !e.empty()) return e;
    v.clearances.push_back(c);
  }
  return {};
}

std::string rpm(double v) { return study::number_text(std::round(v * 10.0) / 10.0); }

void print_summary(const zelbaros::CaseData& data, const study::DynamicsStudy& st) {
  const study::Threshold& t = st.threshold;
  switch (t.kind) {
    case study::Threshold::Kind::Stable:
      std::printf("threshold: none, every mode is damped at every speed analysed\n");
      break;
    case study::Threshold::Kind::Found:
      std::printf("threshold: %s rev/min (between %s and %s), %s whirl at %.4g Hz, "
                  "whirl ratio %.3f\n",
                  rpm(t.rpm).c_str(), rpm(t.lo_rpm).c_str(), rpm(t.hi_rpm).c_str(),
                  t.whirl == zelbaros::dynamics::Whirl::Forward ? "forward" : "backward",
                  t.frequency_hz, t.whirl_ratio);
      break;
    case study::Threshold::Kind::AtOrBelow:
      std::printf("threshold: at or below %s rev/min (the speed below it stopped or none lies "
                  "below), %s whirl, whirl ratio %.3f\n",
                  rpm(t.rpm).c_str(),
                  t.whirl == zelbaros::dynamics::Whirl::Forward ? "forward" : "backward",
                  t.whirl_ratio);
      break;
  }
  std::printf("critical speeds [rev/min]:");
  if (st.critical_speeds.empty()) std::printf(" none in the range");
  for (const study::CriticalSpeed& c : st.critical_speeds) std::printf(" %s", rpm(c.rpm).c_str());
  std::printf("\n");
  if (!st.critically_damped.empty()) {
    std::printf("critically damped crossings, no resonance [rev/min]:");
    for (const study::CriticalSpeed& c : st.critically_damped) std::printf(" %s", rpm(c.rpm).c_str());
    std::printf("\n");
  }
  for (const study::NodePeaks& np : st.peaks)
    for (const zelbaros::dynamics::Peak& p : np.peaks)
      std::printf("peak at node %d: %s rev/min, %.4g um, amplification factor %.3g, separation "
                  "margin %.3g %% (required %.3g %%) from %s rev/min\n",
                  np.node, rpm(p.speed_rpm).c_str(), p.amplitude * 1e6, p.amplification,
                  p.separation_margin, p.required_separation_margin, rpm(data.OBR).c_str());
}

}  // namespace

int dynamics_command(const std::vector<std::string>& args) {
  constexpr const char* kName = "dynamics";
  Parsed p;
  if (const int status = parse_command(kName, args, kOptions, kHelp, p); status >= 0)
    return status;
  study::DynamicsOptions opt;
  std::vector<double> speeds;
  if (const int status = speed_options(kName, p, speeds, opt.jobs); status >= 0) return status;
  if (std::string e = search_problem(p.value("search", "standard"), opt.search); !e.empty())
    return usage_error(kName, e);
  if (p.has("modes") && (!integer(p.value("modes"), opt.modes) || opt.modes < 1 ||
                         opt.modes > kMaxModes))
    return usage_error(kName, "--modes '" + p.value("modes") + "' is not a number of modes from 1 to " +
                                  std::to_string(kMaxModes));
  for (const auto& [name, value] : p.options) {
    if (name != "unbalance") continue;
    zelbaros::dynamics::Unbalance u;
    if (std::string e = unbalance_problem(value, u); !e.empty()) return usage_error(kName, e);
    opt.unbalances.push_back(u);
  }
  if (std::string e = verdict_problem(p, opt.verdict); !e.empty()) return usage_error(kName, e);
  if (p.has("critical-map")) opt.critical_map_modes = kMapModes;
  if (p.has("tag")) {
    opt.tag = p.value("tag");
    if (std::string e = study::tag_problem(opt.tag); !e.empty()) return usage_error(kName, e);
  }
  const std::string dir = p.value("directory", ".");

  // 1. The case directory, for this study alone; the case, read once.
  std::optional<zelbaros::CaseDirectoryLock> lock;
  zelbaros::ReadResult in;
  opt.thermal = p.has("thermal");
  if (const int status = read_study_case(kName, dir, lock, in, opt.thermal); status >= 0)
    return status;
  const zelbaros::CaseData& data = in.data;
  const int nodes = static_cast<int>(data.elements.size()) + 1;
  for (const zelbaros::dynamics::Unbalance& u : opt.unbalances)
    if (u.node > nodes)
      return usage_error(kName, "unbalance at node " + std::to_string(u.node) + ": the shaft of '" +
                                    data.NAZWA + "' has nodes 1 to " + std::to_string(nodes));
  for (const study::RunningClearance& c : opt.verdict.clearances)
    if (c.node > nodes)
      return usage_error(kName, "running clearance at node " + std::to_string(c.node) +
                                    ": the shaft of '" + data.NAZWA + "' has nodes 1 to " +
                                    std::to_string(nodes));
  {
    const double op = opt.verdict.operating(data), lo = opt.verdict.lo(data),
                 hi = opt.verdict.hi(data);
    if (!(op > 0.0))
      return usage_error(kName, "the case's speed is not above 0 rev/min: give --operating RPM");
    if (op < lo || op > hi)
      return usage_error(kName, "the operating speed " + rpm(op) + " rev/min lies outside --range " +
                                    rpm(lo) + ":" + rpm(hi));
  }
  const std::filesystem::path wyn = std::filesystem::path(dir) / "WYN";
  std::error_code ec;
  std::filesystem::create_directories(wyn, ec);

  // A large model takes much memory a speed: no more threads than the free
  // memory holds, and the user told so.
  if (const unsigned threads = study::dynamics_threads(data, opt.jobs);
      threads < (opt.jobs == 0 ? study::available_cores() : opt.jobs)) {
    std::fprintf(stderr,
                 "zelbaros dynamics: %u threads instead of %u: a speed of this model takes up to "
                 "%.0f MB, and the speeds solved at once keep within half the free memory\n",
                 threads, opt.jobs == 0 ? study::available_cores() : opt.jobs,
                 study::dynamics_bytes_per_speed(data) / 1e6);
    opt.jobs = threads;
  }

  // 2. The speeds, the threshold, the critical speeds, the response.
  const double t0 = study::now_seconds();
  study::DynamicsStudy st;
  {
    study::Progress progress(stderr, "dynamics",
                             study::dynamics_grid(data, speeds, opt.verdict).size());
    opt.progress = &progress;
    st = study::dynamics_study(data, speeds, opt);
    opt.progress = nullptr;
  }
  const double elapsed = study::now_seconds() - t0;

  // 3. The tables and the page, replaced together.
  int status = 0;
  const std::filesystem::path stem = study::study_stem(wyn, data.NAZWA, opt.tag);
  std::vector<std::filesystem::path> replaced;
  if (std::string e = study::write_dynamics_tables(wyn, data, opt, st, &replaced); !e.empty()) {
    std::fprintf(stderr, "zelbaros dynamics: %s\n", e.c_str());
    status = zelbaros::exit_status(zelbaros::Status::Refused);
  } else if (!replaced.empty()) {
    std::fprintf(stderr, "zelbaros dynamics: replaced the earlier %s (--tag NAME keeps studies "
                 "apart)\n", study::replaced_text(replaced).c_str());
  }

  // 4. The summary.
  std::size_t stopped = 0;
  for (const study::DynamicsPoint& pt : st.points) stopped += pt.analysed ? 0 : 1;
  std::printf("%zu speeds: %zu analysed, %zu stopped; %zu static solutions between them; "
              "%.2f s on %u threads\n",
              st.points.size(), st.points.size() - stopped, stopped, st.refinement.size(), elapsed,
              static_cast<unsigned>(std::min<std::size_t>(
                  opt.jobs == 0 ? study::available_cores() : opt.jobs, st.points.size() + 1)));
  for (const study::DynamicsPoint& pt : st.points)
    if (!pt.analysed)
      std::printf("  %s rev/min: %s\n", study::number_text(pt.OBR).c_str(),
                  (pt.failure.empty() ? pt.result.stop.message : pt.failure).c_str());
  if (st.critical_map && !st.critical_map->failure.empty())
    std::printf("critical speed map: %s\n", st.critical_map->failure.c_str());
  std::size_t helped = 0;
  for (const study::DynamicsPoint& pt : st.points) helped += study::newton_may_help(pt.result);
  if (helped > 0) {
    std::fflush(stdout);
    std::fprintf(stderr, "zelbaros dynamics: %s\n", study::newton_advice(helped).c_str());
  }
  print_summary(data, st);
  std::printf("%s\n", st.verdict.summary.c_str());
  std::printf("tables: %s.dynamics.csv, %s.dynamics.json, %s.dynamics.html%s\n", stem.c_str(),
              stem.c_str(), stem.c_str(),
              opt.unbalances.empty() ? "" : (", " + stem.string() + ".unbalance.csv").c_str());
  if (status != 0) return status;
  return study::dynamics_exit_status(st);
}

}  // namespace zelbaros::cli
