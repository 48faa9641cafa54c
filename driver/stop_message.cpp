// stop_message, stop_layout and stop_kind_name: how each stop of a run reads. The layout is
// what the console and .SLD receive; the message is its text record, as a
// library user sees it in the run's result.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "driver/driver.hpp"

namespace driver {

// Gives the format each stop kind's records are printed with on the console and in .SLD; kinds
// falling to the default are written as text records, and stop_message turns those into strings
// before it ever asks for a layout.
std::string_view stop_layout(zelbaros::StopKind kind) {
  using K = zelbaros::StopKind;
  switch (kind) {
    case K::PassLimit:
      return R"(//5X," OBLICZENIA PRZERWANO  ITERG > ITERGM "//)";
    case K::AttitudeLimit:
      return R"(//5X,"OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.= ",I2//)";
    case K::EccentricityLimit:
      return R"(//5X,"OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.=",I2//)";
    case K::ZeroFilmForce:
      return R"(//5X,"OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.=",I2//)";
    case K::PressureSolver:
      return R"(/10X,"OBLICZENIA PRZERWANO IP=IMAX--SOR ----  ZWIEKSZ DOKLADNOSC PODZIALU SIATKI "/)";
    case K::PerturbationSolver:
      return R"(//30X,"OBLICZENIA PRZERWANO - IP=IMAX -- SOR1"//)";
    case K::NotFinite:
      return R"(//5X,"OBLICZENIA PRZERWANO - WYNIKI NIE SA LICZBAMI SKONCZONYMI"//)";
    case K::NewtonNoConvergence:
      return R"(//5X,"OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - IZOMES NR POD.=",I2,1X,"RESZTA=",E10.4," N"//)";
    default:
      return {};  // written as a text record
  }
}

std::string stop_message(const zelbaros::Stop& stop) {
  using K = zelbaros::StopKind;
  switch (stop.kind) {
    case K::None:
      return {};
    case K::ZeroPivot:
      return "ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL";
    case K::OutOfMemory:
      return "BRAK PAMIECI - OBLICZENIA PRZERWANO";
    case K::Internal:
      return "BLAD WEWNETRZNY: " + stop.message;
    case K::DataRefused:
      return stop.message;
    default:
      break;
  }
  // The arguments follow the layout's edit descriptors: the Newton layout takes the support for I2
  // and the residual for E10.4, a layout with I2 takes only the support, and the rest take none.
  const std::string_view layout = stop_layout(stop.kind);
  const bool numbered = layout.find("I2") != std::string_view::npos;
  const auto records = stop.kind == K::NewtonNoConvergence
                           ? textio::render(layout, {stop.support, stop.residual})
                       : numbered ? textio::render(layout, {stop.support})
                                  : textio::render(layout, {});
  // The leading slashes render as blank records, so the first record with any text is the message,
  // trimmed of the indent from its X descriptor and of trailing spaces; length is last non-blank
  // plus one minus first.
  for (const std::string& r : records) {
    const auto first = r.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    return r.substr(first, r.find_last_not_of(' ') + 1 - first);
  }
  // Reached only when every rendered record is blank.
  return {};
}

namespace {

// Formats one advice line of at most 199 characters; longer output is cut by vsnprintf, and a
// newline is appended. The format attribute lets the compiler check the arguments against the
// format.
[[gnu::format(printf, 1, 2)]] std::string line(const char* format, ...) {
  char buf[200];
  std::va_list a;
  va_start(a, format);
  std::vsnprintf(buf, sizeof buf, format, a);
  va_end(a);
  return std::string(buf) + "\n";
}

}  // namespace

// Builds the English lines printed after a Newton stop, all from the NoEquilibrium details in the
// stop: the load, then where the least residual lies, the capacity, the groove, the effect of
// halving HLIM, and how the steps ended.
std::string newton_advice(const zelbaros::Stop& stop) {
  const zelbaros::NoEquilibrium& d = stop.newton;
  std::string s = line("LOAD %.1f N TOWARDS %.1f DEG (ANGLES FROM X TOWARDS Y)", d.W, d.direction);
  // With no admissible position, only the load line and this one are returned.
  if (!d.admissible) {
    s += line("NO JOURNAL POSITION KEEPS EVERY FILM NODE ABOVE HLIM = %.3E M: HLIM MUST LIE WELL "
              "BELOW THE CLEARANCE",
              d.HLIM);
    return s;
  }
  s += line("LEAST RESIDUAL WITH THE FILM ABOVE HLIM AT EPS %.4f, GAM %.2f DEG: %s", d.EPS, d.GAM,
            d.on_edge ? "THE JOURNAL SITS ON THE HLIM EDGE" : "INSIDE, OFF THE HLIM EDGE");
  s += line("CAPACITY ALONG THE LOAD WITH THE FILM ABOVE HLIM = %.3E M: %.1f N", d.HLIM,
            d.capacity);
  // Groove 1 names the two lobes around the load; groove 2 is the open side of an arc; any other
  // value adds no line.
  if (d.groove == 1)
    s += line("THE LOAD POINTS INTO THE GROOVE BETWEEN LOBES %d AND %d", d.lobe_before,
              d.lobe_after);
  if (d.groove == 2) s += line("THE LOAD POINTS AT THE OPEN SIDE OF THE ARC");
  // Three cases: halving HLIM carries the load; it raises the capacity by more than 1% (capacity
  // 1000 N, lower capacity 1020 N); or not (1005 N falls to the last branch).
  if (d.lower_capacity >= d.W) {
    s += line("WITH HLIM HALVED (%.3E M) THE FILM CARRIES THE LOAD: LOWER HLIM IF SUCH A FILM IS "
              "ACCEPTABLE",
              d.lower_HLIM);
  } else if (d.lower_capacity > 1.01 * d.capacity) {
    s += line("HLIM HALVED (%.3E M) RAISES THE CAPACITY TO %.1f N, STILL BELOW THE LOAD",
              d.lower_HLIM, d.lower_capacity);
  } else {
    s += line("HLIM HALVED (%.3E M) DOES NOT RAISE THE CAPACITY (%.1f N): LOWERING HLIM DOES NOT "
              "HELP",
              d.lower_HLIM, d.lower_capacity);
  }
  s += line("CHANGE THE LOAD ON THIS SUPPORT (SIZE OR DIRECTION) OR THE BEARING (D, LB, C, ETA, "
            "LOBES) OR THE SPEED");
  // Any ending other than StepLimit or Singular reads as no descent.
  const char* first = d.ending == zelbaros::NewtonEnding::StepLimit  ? "AFTER ITGMAX STEPS"
                      : d.ending == zelbaros::NewtonEnding::Singular ? "AT A SINGULAR STIFFNESS"
                                                                     : "WHEN NO STEP LOWERED THE RESIDUAL";
  s += line("THE NEWTON STEPS FROM THE START ENDED %s; NO LATER ATTEMPT FOUND AN EQUILIBRIUM",
            first);
  return s;
}

}  // namespace driver

// Name of each stop kind in the result files; a kind not listed in the switch gives "unknown".
const char* zelbaros::stop_kind_name(StopKind kind) {
  switch (kind) {
    case StopKind::None: return "none";
    case StopKind::PassLimit: return "pass_limit";
    case StopKind::AttitudeLimit: return "attitude_limit";
    case StopKind::EccentricityLimit: return "eccentricity_limit";
    case StopKind::ZeroFilmForce: return "zero_film_force";
    case StopKind::PressureSolver: return "pressure_solver";
    case StopKind::PerturbationSolver: return "perturbation_solver";
    case StopKind::ZeroPivot: return "zero_pivot";
    case StopKind::OutOfMemory: return "out_of_memory";
    case StopKind::Internal: return "internal";
    case StopKind::NewtonNoConvergence: return "newton_no_convergence";
    case StopKind::NotFinite: return "not_finite";
    case StopKind::DataRefused: return "data_refused";
  }
  return "unknown";
}
