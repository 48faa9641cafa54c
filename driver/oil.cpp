// The oil of the bearings: its file DAN/NAZWA.OLE, the ISO VG grades and the
// Walther relation of its viscosity against temperature.
//
// The file: nine text lines, then GRADE T1 ETA1 T2 ETA2 RHO15 CP TSUP LAMBDA
// KEFF, then optionally one supply temperature per support. A value that the
// heat balance cannot take is refused (file, line and value); one that is
// possible but unusual is noted for the case check.
#include <cmath>
#include <limits>
#include <string>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

constexpr double kAbsoluteZero = -273.15;  // [deg C]

// The ISO VG grades (ISO 3448: the kinematic viscosity at 40 deg C) with the
// typical viscosity at 100 deg C of a mineral oil of viscosity index about
// 100 [mm^2/s] (docs/thermal.md names the table).
struct Grade {
  int grade;
  double nu40, nu100;
};
constexpr Grade kGrades[] = {
    {22, 22.0, 4.5}, {32, 32.0, 5.5}, {46, 46.0, 6.5}, {68, 68.0, 8.5}, {100, 100.0, 11.4},
    {150, 150.0, 14.5},
};

double loglog(double nu) { return std::log10(std::log10(nu + 0.7)); }
double kelvin(double T) { return T - kAbsoluteZero; }

// The two points of the oil as kinematic viscosities [mm^2/s].
void points(const zelbaros::Oil& oil, double& T1, double& nu1, double& T2, double& nu2) {
  double nu40 = 0.0, nu100 = 0.0;
  if (oil.GRADE != 0 && zelbaros::grade_viscosities(oil.GRADE, nu40, nu100)) {
    T1 = 40.0;
    nu1 = nu40;
    T2 = 100.0;
    nu2 = nu100;
    return;
  }
  T1 = oil.T1;
  T2 = oil.T2;
  nu1 = oil.ETA1 / oil.RHO15 * 1.0e6;
  nu2 = oil.ETA2 / oil.RHO15 * 1.0e6;
}

}  // namespace

void read_oil(textio::Input& ole, zelbaros::CaseData& cs) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  zelbaros::Oil o;
  textio::skip_lines(ole, 9);
  double grade = kNone;
  o.T1 = o.ETA1 = o.T2 = o.ETA2 = o.RHO15 = o.CP = o.TSUP = o.LAMBDA = o.KEFF = kNone;
  textio::read(ole, grade, o.T1, o.ETA1, o.T2, o.ETA2, o.RHO15, o.CP, o.TSUP, o.LAMBDA, o.KEFF);
  const std::string_view none = "(BRAK WARTOSCI)";
  const struct {
    const char* name;
    double value;
  } given[] = {{"GRADE", grade}, {"T1", o.T1},       {"ETA1", o.ETA1}, {"T2", o.T2},
               {"ETA2", o.ETA2}, {"RHO15", o.RHO15}, {"CP", o.CP},     {"TSUP", o.TSUP},
               {"LAMBDA", o.LAMBDA}, {"KEFF", o.KEFF}};
  for (const auto& g : given)
    if (std::isnan(g.value)) textio::refuse(ole, g.name, none);
  double nu40 = 0.0, nu100 = 0.0;
  if (grade != std::floor(grade) || std::fabs(grade) > 1.0e6 ||
      (grade != 0.0 && !zelbaros::grade_viscosities(static_cast<int>(grade), nu40, nu100)))
    textio::refuse(ole, "GRADE", grade);
  o.GRADE = static_cast<int>(grade);
  if (!(o.RHO15 > 0.0) || !std::isfinite(o.RHO15)) textio::refuse(ole, "RHO15", o.RHO15);
  if (o.GRADE == 0) {
    // Two points of a viscosity that falls as the oil warms, each above the
    // 0.3 mm^2/s below which the Walther relation has no logarithm.
    if (!(o.T1 > kAbsoluteZero) || !std::isfinite(o.T1)) textio::refuse(ole, "T1", o.T1);
    if (!(o.T2 > o.T1) || !std::isfinite(o.T2)) textio::refuse(ole, "T2", o.T2);
    if (!(o.ETA1 / o.RHO15 * 1.0e6 > 0.3) || !std::isfinite(o.ETA1))
      textio::refuse(ole, "ETA1", o.ETA1);
    if (!(o.ETA2 / o.RHO15 * 1.0e6 > 0.3) || !(o.ETA2 < o.ETA1))
      textio::refuse(ole, "ETA2", o.ETA2);
  }
  if (!(o.CP > 0.0) || !std::isfinite(o.CP)) textio::refuse(ole, "CP", o.CP);
  if (!(o.TSUP > kAbsoluteZero) || !std::isfinite(o.TSUP)) textio::refuse(ole, "TSUP", o.TSUP);
  // All the hot oil carried over would leave no way for the heat to go.
  if (!(o.LAMBDA >= 0.0 && o.LAMBDA < 1.0)) textio::refuse(ole, "LAMBDA", o.LAMBDA);
  if (!(o.KEFF >= 0.0 && o.KEFF <= 1.0)) textio::refuse(ole, "KEFF", o.KEFF);
  // What is possible but unusual for a bearing oil.
  if (o.RHO15 < 700.0 || o.RHO15 > 1100.0)
    ole.note("RHO15 = " + textio::shown(o.RHO15) +
            " kg/m^3: bearing oils weigh 800 to 1000 kg/m^3 (water 1000)");
  if (o.CP < 1000.0 || o.CP > 3000.0)
    ole.note("CP = " + textio::shown(o.CP) +
            " J/(kg K): mineral oils hold about 1900 to 2100 J/(kg K)");
  if (o.TSUP < 10.0 || o.TSUP > 90.0)
    ole.note("TSUP = " + textio::shown(o.TSUP) +
            " deg C: bearings are fed at 30 to 60 deg C; temperatures are in degrees Celsius");
  if (o.KEFF < 0.3 || o.KEFF > 0.9)
    ole.note("KEFF = " + textio::shown(o.KEFF) +
            ": the effective temperature is usually the mean of inlet and outlet (0.5) or a "
            "little above it");
  const double eta_sup = zelbaros::oil_viscosity(o, o.TSUP);
  if (!(eta_sup >= 1.0e-3 && eta_sup <= 1.0))
    ole.note("the viscosity at the supply temperature is " + textio::shown(eta_sup) +
            " Pa s: bearing oils run at 0.001 to 1 Pa s; viscosities are in Pa s (32 mPa s is "
            "0.032)");

  // Supply temperatures of the supports, when the file goes on.
  if (!ole.only_blank_lines_left()) {
    o.supply.assign(cs.supports.size(), kNone);
    std::vector<textio::Target> t;
    for (double& v : o.supply) t.emplace_back(v);
    textio::read_targets(ole, t);
    for (std::size_t s = 0; s < o.supply.size(); ++s) {
      const std::string name = "TSUP(" + std::to_string(s + 1) + ")";
      if (std::isnan(o.supply[s])) textio::refuse(ole, name, none);
      if (!(o.supply[s] > kAbsoluteZero) || !std::isfinite(o.supply[s]))
        textio::refuse(ole, name, o.supply[s]);
    }
    if (!ole.only_blank_lines_left())
      ole.note("values after the supply temperatures of the " +
               std::to_string(cs.supports.size()) + " supports are not read");
  }

  cs.oil = std::move(o);
}

}  // namespace zelbaros::driver

bool zelbaros::grade_viscosities(int grade, double& nu40, double& nu100) {
  for (const driver::Grade& g : driver::kGrades) {
    if (g.grade == grade) {
      nu40 = g.nu40;
      nu100 = g.nu100;
      return true;
    }
  }
  return false;
}

double zelbaros::oil_viscosity(const Oil& oil, double T) {
  double T1 = 0.0, nu1 = 0.0, T2 = 0.0, nu2 = 0.0;
  driver::points(oil, T1, nu1, T2, nu2);
  const double l1 = std::log10(driver::kelvin(T1));
  const double l2 = std::log10(driver::kelvin(T2));
  const double B = (driver::loglog(nu1) - driver::loglog(nu2)) / (l2 - l1);
  const double A = driver::loglog(nu1) + B * l1;
  const double nu = std::pow(10.0, std::pow(10.0, A - B * std::log10(driver::kelvin(T)))) - 0.7;
  return nu * oil.RHO15 * 1.0e-6;
}

double zelbaros::supply_temperature(const Oil& oil, int s) {
  if (s >= 1 && static_cast<std::size_t>(s) <= oil.supply.size())
    return oil.supply[static_cast<std::size_t>(s - 1)];
  return oil.TSUP;
}
