// dynamics_command: `zelbaros dynamics --speed FROM:TO:STEP|LIST [-C DIR] [--jobs N]
// [--search standard|newton] [--modes N] [--unbalance NODE:AMOUNT[:PHASE] ...]
// [--unbalance-grade G[:NODE]] [--unbalance-api[=NODE]] [--probe NODE ...] [--every-node]`: the
// damped modes of the rotor in its bearings over speed, the stability threshold, the
// critical speeds and the unbalance response, with their tables and page.
#include <algorithm>
#include <array>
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

// Printed by parse_command when --help or -h is given, after which the command ends with status 0
// before any other option is looked at.
constexpr const char* kHelp =
    "Usage: zelbaros dynamics --speed FROM:TO:STEP|S1,S2,... [-C DIR] [--jobs N]\n"
    "                         [--search standard|newton] [--modes N] [--thermal]\n"
    "                         [--unbalance NODE:AMOUNT[:PHASE] ...]\n"
    "                         [--unbalance-grade G[:NODE]] [--unbalance-api[=NODE]]\n"
    "                         [--probe NODE ...] [--every-node]\n"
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
    "  --unbalance-grade G[:NODE]\n"
    "                        the unbalance of balance quality grade G: eccentricity\n"
    "                        e = 9549 G / n [g mm/kg] times the mass of the shaft and\n"
    "                        its discs, n the case's speed; at NODE (default: the\n"
    "                        disc of largest mass, else the node nearest the centre\n"
    "                        of mass)\n"
    "  --unbalance-api[=NODE]\n"
    "                        the unbalance 6350 W / n [g mm], W the static load [kg]\n"
    "                        of the support nearest to NODE (default as above)\n"
    "  --probe NODE          the response at NODE too (besides the supports and\n"
    "                        discs), with its peaks; repeat for more\n"
    "  --every-node          NAZWA.unbalance.csv with a row for every node\n"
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

// Each entry reads name, short letter, takes_value, names_path, optional_value. Only -C names a
// path, and --unbalance-api is the one flag whose value is optional (--unbalance-api or
// --unbalance-api=NODE). Options that may be repeated (--unbalance, --running-clearance, --probe,
// --unbalance-grade) are read by walking Parsed::options in order, because value() keeps only the
// last one.
constexpr Option kOptions[] = {
    {"directory", 'C', true, true}, {"speed", 0, true}, {"jobs", 0, true},
    {"search", 0, true},      {"modes", 0, true},     {"unbalance", 0, true},
    {"operating", 0, true},   {"range", 0, true},     {"min-log-dec", 0, true},
    {"running-clearance", 0, true}, {"tag", 0, true}, {"critical-map", 0, false},
    {"unbalance-grade", 0, true}, {"unbalance-api", 0, false, false, true},
    {"probe", 0, true},       {"every-node", 0, false},
    {"thermal", 0, false},    {"help", 'h', false},
};

// The upper bound of --modes: only 1 to 200 damped modes are accepted.
constexpr int kMaxModes = 200;
// Copied into opt.critical_map_modes when --critical-map is given, the four lowest undamped
// critical speeds of the map.
constexpr int kMapModes = 4;  // the modes of the undamped critical speed map

// Accepts a whole string as a finite double. One leading '+' is dropped because from_chars does
// not take it. Trailing characters, an empty string, a lone "+", inf and nan are all refused. For
// example "+2.5" gives 2.5, while "2.5x" and "nan" fail.
bool number(std::string_view t, double& v) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size() && std::isfinite(v);
}

// Accepts a whole string as an int. Unlike number() no '+' is taken, and a value out of int range
// fails through ec. A leading '-' does parse, so every caller checks the lower bound itself.
bool integer(std::string_view t, int& v) {
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// NODE:AMOUNT[:PHASE]; the node is checked against the case once it is read.
std::string unbalance_problem(const std::string& text, zelbaros::dynamics::Unbalance& u) {
  // a is the first colon and b the second; b stays npos when there is no first colon. A third
  // colon is refused. "3:0.001:90" gives node 3, 0.001 kg m and 90 degrees; "3:0.001" leaves the
  // phase at 0.
  const std::size_t a = text.find(':');
  const std::size_t b = a == std::string::npos ? a : text.find(':', a + 1);
  const std::string_view t = text;
  if (a == std::string::npos || (b != std::string::npos && t.find(':', b + 1) != std::string::npos))
    return "unbalance '" + text + "' is not NODE:AMOUNT[:PHASE]";
  if (!integer(t.substr(0, a), u.node) || u.node < 1)
    return "unbalance '" + text + "': the node is not a node number";
  // Without a phase the amount runs to the end of the text; with one it stops before b. In
  // "3:0.001:90", a = 1 and b = 7, so substr(2, 5) is "0.001".
  const std::string_view amount =
      b == std::string::npos ? t.substr(a + 1) : t.substr(a + 1, b - a - 1);
  // An amount of 0 passes (an unbalance with no force); a negative one is refused.
  if (!number(amount, u.amount) || u.amount < 0.0)
    return "unbalance '" + text + "': the amount is not a number of kg m, 0 or more";
  // Reset before the optional parse, so a missing phase is 0 whatever u held before.
  u.phase_deg = 0.0;
  if (b != std::string::npos && !number(t.substr(b + 1), u.phase_deg))
    return "unbalance '" + text + "': the phase is not a number of degrees";
  return {};
}

// NODE:MICRONS, the node checked against the case once it is read.
std::string clearance_problem(const std::string& text, study::RunningClearance& c) {
  // Exactly one colon. The clearance must be strictly above 0, so "2:0" is refused while "2:150"
  // gives node 2 and 150 um.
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
  // --operating must be a finite speed strictly above 0. Without it, v.operating_rpm keeps the
  // DynamicsOptions default, and the operating speed is later taken through
  // verdict.operating(data).
  if (p.has("operating") && (!number(p.value("operating"), v.operating_rpm) || !(v.operating_rpm > 0.0)))
    return "--operating '" + p.value("operating") + "' is not a speed above 0 rev/min";
  // MIN and MAX are split at the first colon; a second colon stays in the MAX part, which number()
  // then refuses. "3000:3600" gives 3000 to 3600, and equal ends are allowed, giving a range of
  // one speed.
  if (p.has("range")) {
    const std::string text = p.value("range");
    const std::size_t a = text.find(':');
    const std::string_view t = text;
    if (a == std::string::npos || !number(t.substr(0, a), v.range_lo_rpm) ||
        !number(t.substr(a + 1), v.range_hi_rpm) || !(v.range_lo_rpm > 0.0) ||
        v.range_hi_rpm < v.range_lo_rpm)
      return "--range '" + text + "' is not MIN:MAX, two speeds above 0 rev/min, MIN <= MAX";
  }
  // Only that the value is a finite number is checked, so any limit, even 0 or negative, is
  // accepted.
  if (p.has("min-log-dec") && !number(p.value("min-log-dec"), v.min_log_dec))
    return "--min-log-dec '" + p.value("min-log-dec") + "' is not a number";
  // Every --running-clearance is kept, in the order given; the first bad one ends the check with
  // its message.
  for (const auto& [name, value] : p.options) {
    if (name != "running-clearance") continue;
    study::RunningClearance c;
    if (std::string e = clearance_problem(value, c); !e.empty()) return e;
    v.clearances.push_back(c);
  }
  return {};
}

std::string rpm(double v) { return study::number_text(std::round(v * 10.0) / 10.0); }

// Where a standard unbalance goes when no node is given: at the disc of
// largest mass (the first of equal ones), else at the node nearest to the
// rotor's centre of mass.
int default_node(const zelbaros::CaseData& data, std::string& place) {
  // Any disc, however light, wins over the centre-of-mass rule; the strict > keeps the first of
  // equal masses.
  const zelbaros::Disc* heaviest = nullptr;
  for (const zelbaros::Disc& d : data.discs)
    if (heaviest == nullptr || d.mass > heaviest->mass) heaviest = &d;
  if (heaviest != nullptr) {
    place = "the disc of largest mass";
    return heaviest->node;
  }
  // z holds the axial positions of the nodes from 0, one more entry than there are elements; node
  // k sits at z[k-1].
  std::vector<double> z(1, 0.0);
  double mass = 0.0, moment = 0.0;
  for (const zelbaros::Element& e : data.elements) {
    // The mass of each element is taken as proportional to its annulus area times its length, with
    // its centroid at its middle. Two equal elements of L 1 give centroids 0.5 and 1.5 and a
    // centre at 1.0, so z = {0, 1, 2} picks index 1, that is node 2.
    const double m = (e.DZM * e.DZM - e.DWM * e.DWM) * e.L;  // the density and pi cancel
    moment += m * (z.back() + 0.5 * e.L);
    mass += m;
    z.push_back(z.back() + e.L);
  }
  // With zero total mass the geometric middle is used instead. With no elements z is {0}, and node
  // 1 is returned.
  const double centre = mass > 0.0 ? moment / mass : 0.5 * z.back();
  std::size_t best = 0;
  // The strict < keeps the lower node when two nodes are equally near the centre.
  for (std::size_t n = 1; n < z.size(); ++n)
    if (std::fabs(z[n] - centre) < std::fabs(z[best] - centre)) best = n;
  place = "the node nearest to the centre of mass";
  return static_cast<int>(best) + 1;
}

// G[:NODE] of --unbalance-grade; the node is checked against the case later.
std::string grade_problem(const std::string& text, double& grade, int& node) {
  // An optional leading G or g is dropped, so "G2.5" and "2.5" give the same grade. Without a
  // colon, substr(0, npos) takes the rest of the text. Node 0 means no node was given; the caller
  // replaces it by default_node.
  std::string_view t = text;
  if (!t.empty() && (t.front() == 'G' || t.front() == 'g')) t.remove_prefix(1);
  const std::size_t colon = t.find(':');
  node = 0;
  if (!number(t.substr(0, colon), grade) || grade <= 0.0)
    return "--unbalance-grade '" + text + "': the grade is not a number above 0 (e.g. 2.5 or G2.5)";
  if (colon != std::string_view::npos && (!integer(t.substr(colon + 1), node) || node < 1))
    return "--unbalance-grade '" + text + "': the node is not a node number";
  return {};
}

// The standard unbalances asked for, added to opt.unbalances; a problem
// with them as a usage error's text.
std::string standard_unbalances(const Parsed& p, const zelbaros::CaseData& data,
                                study::DynamicsOptions& opt) {
  // Nodes run from 1 to elements + 1, the bounds every node argument is checked against.
  const int nodes = static_cast<int>(data.elements.size()) + 1;
  // The maximum continuous speed: the top of the operating range.
  const double n = std::fabs(opt.verdict.hi(data));
  // Node positions as in default_node, used by the API rule to find the support nearest the
  // unbalance node.
  std::vector<double> z(1, 0.0);
  for (const zelbaros::Element& e : data.elements) z.push_back(z.back() + e.L);
  // Both rules may be given, each more than once. Each occurrence adds one unbalance, in
  // command-line order, after those of --unbalance.
  for (const auto& [name, value] : p.options) {
    if (name != "unbalance-grade" && name != "unbalance-api") continue;
    study::StandardUnbalance su;
    const bool grade = name == "unbalance-grade";
    su.rule = grade ? "grade" : "api";
    if (grade) {
      if (std::string e = grade_problem(value, su.grade, su.node); !e.empty()) return e;
    } else if (!value.empty() && (!integer(value, su.node) || su.node < 1)) {
      return "--unbalance-api '" + value + "': the node is not a node number";
    }
    // The upper bound can only be checked now that the case is read. Node 0 passes here and is
    // then placed by default_node, which also fills su.place.
    if (su.node > nodes)
      return "--" + name + " at node " + std::to_string(su.node) + ": the shaft of '" + data.NAZWA +
             "' has nodes 1 to " + std::to_string(nodes);
    if (su.node == 0) su.node = default_node(data, su.place);
    // The speed check comes after the node is placed, so a bad node is reported before a missing
    // speed.
    if (!(n > 0.0))
      return "--" + name + " needs the maximum continuous speed, the top of the operating range, above 0 rev/min";
    su.max_continuous_rpm = n;
    if (grade) {
      // The rotor mass is the shaft's mass from rotor_weight plus the mass of every disc.
      su.rotor_mass_kg = zelbaros::rotor_weight(data).mass;
      for (const zelbaros::Disc& d : data.discs) su.rotor_mass_kg += d.mass;
      // For example G2.5 at 3000 rev/min gives e = 9549 * 2.5 / 3000, about 7.96 g mm/kg; with 100
      // kg of shaft and discs the amount is about 796 g mm.
      su.eccentricity_g_mm_per_kg = 9549.0 * su.grade / n;
      su.amount_g_mm = su.eccentricity_g_mm_per_kg * su.rotor_mass_kg;
    } else {
      if (data.supports.empty()) return "--unbalance-api needs a support";
      // Picks the support whose node NWP lies nearest, along the shaft, to the unbalance node; the
      // strict < keeps the lower support on ties. su.support is numbered from 1.
      std::size_t s = 0;
      const double at = z[static_cast<std::size_t>(su.node - 1)];
      for (std::size_t k = 1; k < data.supports.size(); ++k)
        if (std::fabs(z[static_cast<std::size_t>(data.supports[k].NWP - 1)] - at) <
            std::fabs(z[static_cast<std::size_t>(data.supports[s].NWP - 1)] - at))
          s = k;
      su.support = static_cast<int>(s) + 1;
      // The static load: the reaction of the static solution at that speed, or
      // the run's first estimate of it when that solution stops.
      zelbaros::CaseData copy = data;
      copy.OBR = data.OBR;
      // The static solution runs at the case's own speed, without its fields, with the same search
      // and thermal choice as the study. It is the only solver run made while the options are
      // checked.
      zelbaros::RunOptions ro;
      ro.keep_fields = false;
      ro.search = opt.search;
      ro.thermal = opt.thermal;
      const zelbaros::RunResult r = zelbaros::run(copy, ro);
      std::array<double, 2> q{};
      // A reaction is used only when the run finished and has an entry for support s; otherwise
      // first_loads supplies the estimate and load_from says so.
      if (r.status == zelbaros::Status::Finished && s < r.reactions.size()) {
        q = r.reactions[s];
        su.load_from = "the static solution at the case's speed";
      } else {
        q = zelbaros::first_loads(data)[s];
        su.load_from = "the first load estimate (the static solution at the case's speed stopped)";
      }
      // W is the magnitude of the two reaction components over gravity, in kg. For example W = 500
      // kg at 3000 rev/min gives 6350 * 500 / 3000, about 1058 g mm.
      su.support_load_kg = std::hypot(q[0], q[1]) / zelbaros::kGravity;
      su.amount_g_mm = 6350.0 * su.support_load_kg / n;
    }
    if (su.place.empty()) su.place = "as given";
    // g mm becomes kg m by 1e-6 (1 g = 1e-3 kg, 1 mm = 1e-3 m), at phase 0. The unbalance goes
    // into the same list as --unbalance, so the response covers both kinds.
    opt.unbalances.push_back({su.node, su.amount_g_mm * 1e-6, 0.0});
    opt.standard_unbalances.push_back(su);
  }
  return {};
}

// One console line per standard unbalance, with the rule's inputs (grade, speed, mass or support
// load), so the amount can be checked by hand. Nothing is printed when none was asked for.
void print_standard_unbalances(const study::DynamicsOptions& opt) {
  for (const study::StandardUnbalance& u : opt.standard_unbalances) {
    if (u.rule == "grade")
      std::printf("unbalance of grade G%s at %s rev/min: e = %.4g g mm/kg times %.4g kg = %.4g g mm "
                  "(%.4g kg m) at node %d (%s)\n",
                  study::number_text(u.grade).c_str(), rpm(u.max_continuous_rpm).c_str(),
                  u.eccentricity_g_mm_per_kg, u.rotor_mass_kg, u.amount_g_mm, u.amount_g_mm * 1e-6,
                  u.node, u.place.c_str());
    else
      std::printf("unbalance 6350 W / N at %s rev/min: W = %.4g kg at support %d (%s): %.4g g mm "
                  "(%.4g kg m) at node %d (%s)\n",
                  rpm(u.max_continuous_rpm).c_str(), u.support_load_kg, u.support,
                  u.load_from.c_str(), u.amount_g_mm, u.amount_g_mm * 1e-6, u.node, u.place.c_str());
  }
}

// The threshold is printed by its kind, then the critical speeds, the critically damped crossings
// when there are any, and every peak of every node. A peak whose amplification factor is NaN
// prints its reason and no required margin. Margins are measured from data.OBR, the case's speed.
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
      if (std::isnan(p.amplification))
        std::printf("peak at node %d: %s rev/min, %.4g um, amplification factor undefined (%s), "
                    "separation margin %.3g %% from %s rev/min\n",
                    np.node, rpm(p.speed_rpm).c_str(), p.amplitude * 1e6, p.reason.c_str(),
                    p.separation_margin, rpm(data.OBR).c_str());
      else
        std::printf("peak at node %d: %s rev/min, %.4g um, amplification factor %.3g, separation "
                    "margin %.3g %% (required %.3g %%) from %s rev/min\n",
                    np.node, rpm(p.speed_rpm).c_str(), p.amplitude * 1e6, p.amplification,
                    p.separation_margin, p.required_separation_margin, rpm(data.OBR).c_str());
}

}  // namespace

// Checks that need no case come first: speeds and jobs, search, modes, --unbalance, the verdict
// options, the map and the tag, so these usage errors are found before the directory is locked.
// Node bounds, the operating speed, probes and the standard unbalances need the case and follow
// the read.
int dynamics_command(const std::vector<std::string>& args) {
  constexpr const char* kName = "dynamics";
  Parsed p;
  // A status of 0 or more ends the command (help printed or usage error); -1 goes on with p
  // filled.
  if (const int status = parse_command(kName, args, kOptions, kHelp, p); status >= 0)
    return status;
  study::DynamicsOptions opt;
  std::vector<double> speeds;
  if (const int status = speed_options(kName, p, speeds, opt.jobs); status >= 0) return status;
  // Without --search, the standard bearing search is used.
  if (std::string e = search_problem(p.value("search", "standard"), opt.search); !e.empty())
    return usage_error(kName, e);
  // Without --modes, opt.modes keeps its DynamicsOptions default; a given value must lie in 1 to
  // kMaxModes.
  if (p.has("modes") && (!integer(p.value("modes"), opt.modes) || opt.modes < 1 ||
                         opt.modes > kMaxModes))
    return usage_error(kName, "--modes '" + p.value("modes") + "' is not a number of modes from 1 to " +
                                  std::to_string(kMaxModes));
  // Each --unbalance is parsed in the order given. Only node >= 1 is checked here; the top node is
  // checked once the case is read.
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
  // Without -C, the working directory is the case directory.
  const std::string dir = p.value("directory", ".");

  // 1. The case directory, for this study alone; the case, read once.
  std::optional<zelbaros::CaseDirectoryLock> lock;
  zelbaros::ReadResult in;
  // Set before the read because, with it, the oil is read too and a case without oil is refused.
  opt.thermal = p.has("thermal");
  // lock lives until the function returns, so the directory stays this study's through the study
  // and the writing of its tables.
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
    // op, lo and hi come from the verdict options, falling back on the case. op must be above 0
    // and lie in [lo, hi], e.g. --operating 3000 with --range 3200:3600 is refused.
    const double op = opt.verdict.operating(data), lo = opt.verdict.lo(data),
                 hi = opt.verdict.hi(data);
    if (!(op > 0.0))
      return usage_error(kName, "the case's speed is not above 0 rev/min: give --operating RPM");
    if (op < lo || op > hi)
      return usage_error(kName, "the operating speed " + rpm(op) + " rev/min lies outside --range " +
                                    rpm(lo) + ":" + rpm(hi));
  }
  // Probe nodes are checked against the case at once and kept in the order given.
  for (const auto& [name, value] : p.options) {
    if (name != "probe") continue;
    int node = 0;
    if (!integer(value, node) || node < 1 || node > nodes)
      return usage_error(kName, "--probe '" + value + "': the shaft of '" + data.NAZWA +
                                    "' has nodes 1 to " + std::to_string(nodes));
    opt.probes.push_back(node);
  }
  opt.every_node = p.has("every-node");
  // Runs after the verdict options and the case are known, because the rules use the top of the
  // range and the masses or reactions of the case.
  if (std::string e = standard_unbalances(p, data, opt); !e.empty()) return usage_error(kName, e);
  // --probe and --every-node only choose where a response is reported, so without any unbalance
  // they are usage errors.
  if (opt.unbalances.empty() && (!opt.probes.empty() || opt.every_node))
    return usage_error(kName, std::string(opt.every_node ? "--every-node" : "--probe") +
                                  " asks for a response: give an unbalance too");
  // Every unbalance's force u Omega^2 at the fastest speed analysed must be a number.
  double fastest = std::fabs(data.OBR);
  // fastest is the largest |speed| among the case's speed and the --speed list.
  for (double s : speeds) fastest = std::max(fastest, std::fabs(s));
  // Converts rev/min to rad/s as n pi / 30, so 3000 rev/min is about 314.16 rad/s. An amount of
  // 1e304 kg m at that speed makes u Omega^2 overflow to infinity and is refused before the study.
  const double W = fastest * 3.14159265358979323846 / 30.0;
  for (const zelbaros::dynamics::Unbalance& u : opt.unbalances)
    if (!std::isfinite(u.amount * W * W))
      return usage_error(kName, "unbalance at node " + std::to_string(u.node) + ": " +
                                    study::number_text(u.amount) + " kg m at " +
                                    study::number_text(fastest) +
                                    " rev/min pulls with a force too large to be a number");
  // WYN/ and any missing parents are made before the study runs, so the tables can be written
  // after it.
  const std::filesystem::path wyn = std::filesystem::path(dir) / "WYN";
  std::error_code ec;
  std::filesystem::create_directories(wyn, ec);

  // A large model takes much memory a speed: no more threads than the free
  // memory holds, and the user told so.
  if (const unsigned threads = study::dynamics_threads(data, opt.jobs);
      threads < (opt.jobs == 0 ? study::available_cores() : opt.jobs)) {
    // The request is jobs, or for 0 every available core. dynamics_threads may lower it to fit
    // memory: with 16 cores and room for 4 speeds, "4 threads instead of 16" goes to standard
    // error.
    std::fprintf(stderr,
                 "zelbaros dynamics: %u threads instead of %u: a speed of this model takes up to "
                 "%.0f MB, and the speeds solved at once keep within half the free memory\n",
                 threads, opt.jobs == 0 ? study::available_cores() : opt.jobs,
                 study::dynamics_bytes_per_speed(data) / 1e6);
    // opt.jobs is only ever lowered here; when the memory allows the request, it stays as given, 0
    // included.
    opt.jobs = threads;
  }

  // 2. The speeds, the threshold, the critical speeds, the response.
  const double t0 = study::now_seconds();
  study::DynamicsStudy st;
  {
    // The progress total is the size of the speed grid, which per the help also holds the
    // operating speed and the range ends, not only the --speed list.
    study::Progress progress(stderr, "dynamics",
                             study::dynamics_grid(data, speeds, opt.verdict).size());
    // The options keep only a pointer to this local Progress; it is cleared before the block ends,
    // so no dangling pointer is left in opt.
    opt.progress = &progress;
    st = study::dynamics_study(data, speeds, opt);
    opt.progress = nullptr;
  }
  const double elapsed = study::now_seconds() - t0;

  // 3. The tables and the page, replaced together.
  int status = 0;
  // The stem holds the case name, and the tag when one is given; it is used only for the table
  // names printed at the end.
  const std::filesystem::path stem = study::study_stem(wyn, data.NAZWA, opt.tag);
  std::vector<std::filesystem::path> replaced;
  // When the tables cannot be written, status becomes the exit status of Refused, but the summary
  // is still printed. Earlier files that were replaced are reported only when the write succeeded.
  if (std::string e = study::write_dynamics_tables(wyn, data, opt, st, &replaced); !e.empty()) {
    std::fprintf(stderr, "zelbaros dynamics: %s\n", e.c_str());
    status = zelbaros::exit_status(zelbaros::Status::Refused);
  } else if (!replaced.empty()) {
    std::fprintf(stderr, "zelbaros dynamics: replaced the earlier %s (--tag NAME keeps studies "
                 "apart)\n", study::replaced_text(replaced).c_str());
  }

  // 4. The summary.
  std::size_t stopped = 0;
  // A speed counts as stopped whenever it was not analysed, whatever the reason.
  for (const study::DynamicsPoint& pt : st.points) stopped += pt.analysed ? 0 : 1;
  // The threads printed are the jobs setting capped at points + 1, so 8 threads over 3 speeds
  // print as 4.
  std::printf("%zu speeds: %zu analysed, %zu stopped; %zu static solutions between them; "
              "%.2f s on %u threads\n",
              st.points.size(), st.points.size() - stopped, stopped, st.refinement.size(), elapsed,
              static_cast<unsigned>(std::min<std::size_t>(
                  opt.jobs == 0 ? study::available_cores() : opt.jobs, st.points.size() + 1)));
  // A speed's own failure text comes first; without one, the stop message of its static solution
  // is shown.
  for (const study::DynamicsPoint& pt : st.points)
    if (!pt.analysed)
      std::printf("  %s rev/min: %s\n", study::number_text(pt.OBR).c_str(),
                  (pt.failure.empty() ? pt.result.stop.message : pt.failure).c_str());
  if (st.critical_map && !st.critical_map->failure.empty())
    std::printf("critical speed map: %s\n", st.critical_map->failure.c_str());
  std::size_t helped = 0;
  // Counts the speeds where the Newton search might have helped.
  for (const study::DynamicsPoint& pt : st.points) helped += study::newton_may_help(pt.result);
  if (helped > 0) {
    // stdout is flushed first, so on a shared terminal the advice appears after the lines already
    // printed.
    std::fflush(stdout);
    std::fprintf(stderr, "zelbaros dynamics: %s\n", study::newton_advice(helped).c_str());
  }
  // The order of the console output: the standard unbalances, the threshold and the peaks, then
  // the verdict, then the table names.
  print_standard_unbalances(opt);
  print_summary(data, st);
  std::printf("%s\n", st.verdict.summary.c_str());
  // The unbalance table is named only when there is at least one unbalance, explicit or standard.
  std::printf("tables: %s.dynamics.csv, %s.dynamics.json, %s.dynamics.html%s\n", stem.c_str(),
              stem.c_str(), stem.c_str(),
              opt.unbalances.empty() ? "" : (", " + stem.string() + ".unbalance.csv").c_str());
  // A table failure's status wins. Otherwise dynamics_exit_status derives the status from the
  // study's speeds, and the verdict does not change it.
  if (status != 0) return status;
  return study::dynamics_exit_status(st);
}

}  // namespace zelbaros::cli
