// The film at its running temperature: each bearing's adiabatic heat balance,
// solved after every pass of the global loop for the viscosity of the next.
//
// At the journal position of the pass the film is solved once more for its
// friction power P_f, its side flow Q_s and its inflow Q_in, the flow across
// the leading edge of every lobe (where the lobe's film starts). All the
// friction power goes into the oil: Q_s leaves at the mean film temperature
// and Q_in - Q_s at the outlet, so that
//   Delta T = P_f / (rho c Q_in (1 - Q_s / (2 Q_in))),
// the inlet is the mix of the hot oil carried over, LAMBDA (Q_in - Q_s) at
// T_out, with fresh oil at the supply temperature, and T_eff = T_in + KEFF
// Delta T. At a fixed position the dimensionless friction and flows do not
// depend on the viscosity (but for the supply pressure's share), so the
// balance is solved for T_eff with P_f proportional to the viscosity: one
// scalar equation, whose left side rises and right side falls with T_eff.
#include <cmath>
#include <cstdio>
#include <string>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

// The flow across the leading edge of the lobe just solved (its first
// circumferential node), dimensionless as przepl's (times QS: m^3/s): the
// Couette part H/2 and the pressure part -H^3/12 dP/dphi, the gradient by a
// one-sided second-order difference, integrated across the half-length by the
// trapezoidal rule and taken for both halves.
double leading_edge_inflow(const bearing::Workspace& ws) {
  const bearing::B1& b1 = ws.b1;
  const double H = ws.H(1);
  const double h3 = (H * H) * H;
  double S = 0.0;
  double before = 0.0;
  for (int J = 1; J <= b1.NZ1; ++J) {
    const double g = (-3.0 * ws.P(1, J) + 4.0 * ws.P(2, J) - ws.P(3, J)) / (2.0 * b1.DFI);
    const double q = 0.5 * H - h3 / 12.0 * g;
    if (J > 1) S = S + 0.5 * b1.DZ * (before + q);
    before = q;
  }
  return 0.5 * S;
}

[[noreturn]] void no_balance(int LP, double T_before, double T_last, const std::string& why) {
  common::RunStopped s{zelbaros::StopKind::ThermalBalance, LP};
  s.message = "the heat balance of the bearing of support " + std::to_string(LP) +
              " does not converge (" + why + "); its effective temperature was " +
              thermal_degrees(T_before) + " C and then " + thermal_degrees(T_last) + " C";
  throw s;
}

}  // namespace

std::string thermal_degrees(double T) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", T);
  return buf;
}

void film_flows(bearing::Workspace& ws, const bearing::Bearing& B, double EPS, double GAM,
                double& P_f, double& Q_s, double& Q_in) {
  double X0 = 0.0, Y0 = 0.0, C = 0.0;
  bearing::siatka(ws, B, X0, Y0, C);
  ++ws.evaluations;
  double GM = 0.0, QC = 0.0, QIN = 0.0;
  for (int i = 1; i <= B.NSEG; ++i) {
    const double FI1 = B.FIP(i, 1);
    const double FI2 = B.FIP(i, 2);
    bearing::siatka_segmentu(ws, B, i);
    bearing::szczel(ws, EPS, GAM, B.OFF(i, 1), B.OFF(i, 2), FI1, ws.b1.DFI, ws.b1.NFI1, ws.H,
                    ws.DH, B.HMIN);
    double FX = 0.0, FY = 0.0, gm = 0.0, qc = 0.0;
    bearing::nosrey(ws, FI1, FI2, B.LD, ws.H, ws.DH, ws.P, FX, FY, B.PZB);
    bearing::przepl(ws, ws.P, ws.H, B.LD, qc);
    bearing::tarcie(ws, ws.P, ws.H, gm);
    GM += gm;
    QC += qc;
    QIN += leading_edge_inflow(ws);
  }
  P_f = 1000.0 * B.GMS * GM;
  Q_s = B.QS * QC;
  Q_in = B.QS * QIN;
}

void thermal_start(const zelbaros::CaseData& data, Thermal& t,
                   std::vector<bearing::Bearing>& bearings) {
  const zelbaros::Oil& oil = *data.oil;
  t.oil = &oil;
  t.OBR = data.OBR;
  t.data.clear();
  t.s.assign(data.supports.size(), ThermalState{});
  for (std::size_t i = 0; i < data.supports.size(); ++i) {
    ThermalState& s = t.s[i];
    s.T_sup = zelbaros::supply_temperature(oil, static_cast<int>(i) + 1);
    s.T_eff = s.T_sup;
    s.T_before = s.T_sup;
    s.T_next = s.T_sup;
    s.ETA = zelbaros::oil_viscosity(oil, s.T_eff);
    t.data.push_back(data.supports[i].bearing);
    t.data.back().ETA = s.ETA;
    bearing::dane(t.data.back(), t.OBR, bearings[i]);
  }
}

void thermal_balance(bearing::Workspace& ws, const bearing::Bearing& B, int LP, double EPS,
                     double GAM, Thermal& t, bool final) {
  ThermalState& s = t.s[static_cast<std::size_t>(LP - 1)];
  const zelbaros::Oil& oil = *t.oil;
  double P_f = 0.0, Q_s = 0.0, Q_in = 0.0;
  film_flows(ws, B, EPS, GAM, P_f, Q_s, Q_in);
  const double Q_eff = Q_in - Q_s / 2.0;
  if (!(Q_in > 0.0) || !(Q_eff > 0.0) || !std::isfinite(P_f) || !std::isfinite(Q_in))
    no_balance(LP, s.T_before, s.T_eff, "no oil enters its film at the leading edges");
  const double rho_c = oil.RHO15 * oil.CP;
  const double a = oil.LAMBDA * (Q_in - Q_s) / Q_in;  // share of the inlet carried over
  if (!(a < 1.0)) no_balance(LP, s.T_before, s.T_eff, "all the oil entering is carried over");
  const double carry = a / (1.0 - a);
  // The rise at the viscosity in use; at another viscosity it scales with it.
  const double rise = P_f / (rho_c * Q_eff);

  zelbaros::BearingThermal& o = s.out;
  o.viscosity = s.ETA;
  o.inflow = Q_in;
  o.side_flow = Q_s;
  o.supply_flow = Q_in - oil.LAMBDA * (Q_in - Q_s);
  o.friction = P_f;
  if (final) {
    // The balance of the film the results are computed with.
    o.delta_T = rise;
    o.T_in = s.T_sup + carry * rise;
    o.T_out = o.T_in + rise;
    o.T_eff = o.T_in + oil.KEFF * rise;
    return;
  }

  // T - T_sup = m eta(T) / eta_in_use, bracketed by T_sup and the rise at
  // the supply temperature's viscosity; halved until the bracket closes.
  const double m = (carry + oil.KEFF) * rise / s.ETA;
  double lo = s.T_sup;
  double hi = s.T_sup + m * zelbaros::oil_viscosity(oil, s.T_sup);
  if (!std::isfinite(hi)) no_balance(LP, s.T_before, s.T_eff, "its friction heats without bound");
  for (int k = 0; k < 200 && hi - lo > 0.0; ++k) {
    const double mid = lo + (hi - lo) / 2.0;
    if (mid <= lo || mid >= hi) break;
    if (mid - s.T_sup - m * zelbaros::oil_viscosity(oil, mid) < 0.0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  s.T_next = lo + (hi - lo) / 2.0;
}

bool thermal_update(Thermal& t, std::vector<bearing::Bearing>& bearings, int ITERG) {
  bool settled = true;
  for (std::size_t i = 0; i < t.s.size(); ++i) {
    ThermalState& s = t.s[i];
    if (std::fabs(s.T_next - s.T_eff) >= zelbaros::kThermalTolerance) {
      settled = false;
      s.out.passes = ITERG + 1;
    }
    s.T_before = s.T_eff;
    s.T_eff = s.T_next;
    s.ETA = zelbaros::oil_viscosity(*t.oil, s.T_eff);
    t.data[i].ETA = s.ETA;
    bearing::dane(t.data[i], t.OBR, bearings[i]);
    if (!scales_finite(bearings[i]))
      no_balance(static_cast<int>(i) + 1, s.T_before, s.T_eff, "its viscosity is not usable");
  }
  return settled;
}

int thermal_unsettled(const Thermal& t) {
  for (std::size_t i = 0; i < t.s.size(); ++i)
    if (std::fabs(t.s[i].T_eff - t.s[i].T_before) >= zelbaros::kThermalTolerance)
      return static_cast<int>(i) + 1;
  return 0;
}

void thermal_results(const Thermal& t, std::vector<zelbaros::BearingResult>& finals) {
  for (std::size_t i = 0; i < t.s.size() && i < finals.size(); ++i) {
    finals[i].thermal = t.s[i].out;
    if (finals[i].thermal->passes < 1) finals[i].thermal->passes = 1;
  }
}

}  // namespace zelbaros::driver
