// stop_kind, stop_message and stop_kind_name: each kind of stop once, with
// its name in the result files, the records the console and .SLD receive
// (a layout with its arguments, or a text record), and whether it came
// inside a bearing search. The message is its text record, as a library user
// sees it in the run's result. newton_ending and newton_ending_name: each way
// the Newton steps of a search without equilibrium can end, with its name in
// the result files and its phrase in the English lines after the stop.
#include <string>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

using K = zelbaros::StopKind;
using A = StopArgs;

constexpr StopKindRow kStops[] = {
    // kind, name, layout (empty: a text record), arguments, text, channels, in a search
    {K::None, "none", {}, A::None, "", StopChannels::Console, false},
    {K::PassLimit, "pass_limit", R"(//5X," OBLICZENIA PRZERWANO  ITERG > ITERGM "//)", A::None,
     nullptr, StopChannels::ConsoleAndMap, false},
    {K::AttitudeLimit, "attitude_limit",
     R"(//5X,"OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.= ",I2//)", A::Support, nullptr,
     StopChannels::ConsoleAndMap, true},
    {K::EccentricityLimit, "eccentricity_limit",
     R"(//5X,"OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.=",I2//)", A::Support, nullptr,
     StopChannels::ConsoleAndMap, true},
    {K::ZeroFilmForce, "zero_film_force",
     R"(//5X,"OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.=",I2//)", A::Support,
     nullptr, StopChannels::ConsoleAndMap, true},
    {K::PressureSolver, "pressure_solver",
     R"(/10X,"OBLICZENIA PRZERWANO IP=IMAX--SOR ----  ZWIEKSZ DOKLADNOSC PODZIALU SIATKI "/)",
     A::None, nullptr, StopChannels::ConsoleAndMap, true},
    {K::PerturbationSolver, "perturbation_solver",
     R"(//30X,"OBLICZENIA PRZERWANO - IP=IMAX -- SOR1"//)", A::None, nullptr,
     StopChannels::ConsoleAndMap, true},
    {K::ZeroPivot, "zero_pivot", {}, A::None, "ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL",
     StopChannels::ConsoleAndMap, false},
    {K::OutOfMemory, "out_of_memory", {}, A::None, "BRAK PAMIECI - OBLICZENIA PRZERWANO",
     StopChannels::Console, false},
    {K::Internal, "internal", {}, A::Message, "BLAD WEWNETRZNY: ", StopChannels::Console, false},
    {K::NewtonNoConvergence, "newton_no_convergence",
     R"(//5X,"OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - IZOMES NR POD.=",I2,1X,"RESZTA=",E10.4," N"//)",
     A::SupportResidual, nullptr, StopChannels::ConsoleAndMap, true},
    {K::NotFinite, "not_finite",
     R"(//5X,"OBLICZENIA PRZERWANO - WYNIKI NIE SA LICZBAMI SKONCZONYMI"//)", A::None, nullptr,
     StopChannels::ConsoleAndMap, false},
    {K::DataRefused, "data_refused", {}, A::Message, "", StopChannels::Console, false},
    {K::ThermalBalance, "thermal_balance", {}, A::Message, "", StopChannels::Console, false},
};

constexpr NewtonEndingRow kEndings[] = {
    {zelbaros::NewtonEnding::StepLimit, "step_limit", "AFTER ITGMAX STEPS"},
    {zelbaros::NewtonEnding::Singular, "singular_stiffness", "AT A SINGULAR STIFFNESS"},
    {zelbaros::NewtonEnding::NoDescent, "no_descent", "WHEN NO STEP LOWERED THE RESIDUAL"},
};

}  // namespace

const NewtonEndingRow& newton_ending(zelbaros::NewtonEnding ending) {
  for (const NewtonEndingRow& row : kEndings)
    if (row.ending == ending) return row;
  return kEndings[2];  // not reached: every ending has its row
}

const StopKindRow& stop_kind(zelbaros::StopKind kind) {
  for (const StopKindRow& row : kStops)
    if (row.kind == kind) return row;
  return kStops[0];  // not reached: every kind has its row
}

std::vector<textio::Item> stop_arguments(const zelbaros::Stop& stop) {
  switch (stop_kind(stop.kind).args) {
    case StopArgs::Support: return {stop.support};
    case StopArgs::SupportResidual: return {stop.support, stop.residual};
    case StopArgs::None:
    case StopArgs::Message: break;
  }
  return {};
}

std::string stop_message(const zelbaros::Stop& stop) {
  const StopKindRow& row = stop_kind(stop.kind);
  if (row.layout.empty())
    return row.args == StopArgs::Message ? row.text + stop.message : std::string(row.text);
  for (const std::string& r : textio::render(row.layout, stop_arguments(stop))) {
    const auto first = r.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    return r.substr(first, r.find_last_not_of(' ') + 1 - first);
  }
  return {};
}

}  // namespace zelbaros::driver

const char* zelbaros::stop_kind_name(StopKind kind) { return driver::stop_kind(kind).name; }
const char* zelbaros::newton_ending_name(NewtonEnding ending) {
  return driver::newton_ending(ending).name;
}
