// The film at one journal position for the Newton search: the thinnest film,
// the position, the force and stiffness summed over the lobes, the residual,
// and what every evaluation leaves behind (its map line, the least residual).
#include <cmath>

#include "bearing/equilibrium/equilibrium.hpp"

namespace zelbaros::bearing::equilibrium {

// Returns the least film thickness over every node of every lobe at EPS, GAM. It passes -HUGE_VAL
// where evaluate passes B.HMIN. With no segments it returns HUGE_VAL.
double thinnest(Workspace& ws, const Bearing& B, double EPS, double GAM) {
  const double none = -HUGE_VAL;
  double h = HUGE_VAL;
  for (int i = 1; i <= B.NSEG; ++i) {
    siatka_segmentu(ws, B, i);
    szczel(ws, EPS, GAM, B.OFF(i, 1), B.OFF(i, 2), B.FIP(i, 1), ws.b1.DFI, ws.b1.NFI1, ws.H,
           ws.DH, none);
    for (int k = 1; k <= ws.b1.NFI1; ++k)
      if (!(ws.H(k) >= h)) h = ws.H(k);
  }
  return h;
}

// Adds the largest lobe-centre offset to 1, e.g. an offset of (0.3, 0.4) gives 1.5. scan uses this
// as the upper bound when it bisects for the reach of each ray.
double bore(const Bearing& B) {
  double r = 0.0;
  for (int i = 1; i <= B.NSEG; ++i) r = std::fmax(r, std::hypot(B.OFF(i, 1), B.OFF(i, 2)));
  return 1.0 + r;
}

void place(State& s, double x, double y, double previous) {
  const double PI = 4.0 * std::atan(1.0);
  s.x = x;
  s.y = y;
  s.EPS = std::sqrt(x * x + y * y);
  const double g = std::atan2(y, x);
  // Keeps GAM on the turn nearest previous: with previous = 2π + 0.1 and g = 0.1, round(1) adds
  // 2π, so GAM = 2π + 0.1.
  s.GAM = g + 2.0 * PI * std::round((previous - g) / (2.0 * PI));
}

void residual(State& s, double wx, double wy) {
  // The residual is film force plus load, so it is zero where the film carries the load.
  s.RX = s.FX + wx;
  s.RY = s.FY + wy;
  s.R = std::sqrt(s.RX * s.RX + s.RY * s.RY);
}

void evaluate(Workspace& ws, const Bearing& B, double wx, double wy, State& s, bool stiffness) {
  ++ws.evaluations;
  s.FX = s.FY = s.G11 = s.G21 = s.G12 = s.G22 = 0.0;
  for (int i = 1; i <= B.NSEG; ++i) {
    const double FI1 = B.FIP(i, 1);
    const double FI2 = B.FIP(i, 2);
    siatka_segmentu(ws, B, i);
    szczel(ws, s.EPS, s.GAM, B.OFF(i, 1), B.OFF(i, 2), FI1, ws.b1.DFI, ws.b1.NFI1, ws.H, ws.DH,
           B.HMIN);
    double FX = 0.0, FY = 0.0;
    nosrey(ws, FI1, FI2, B.LD, ws.H, ws.DH, ws.P, FX, FY, B.PZB);
    s.FX += FX;
    s.FY += FY;
    // Without stiffness the G terms stay zero, and dynper's b terms are never used.
    if (!stiffness) continue;
    double G11 = 0.0, G21 = 0.0, G12 = 0.0, G22 = 0.0, b11 = 0.0, b21 = 0.0, b12 = 0.0, b22 = 0.0;
    dynper(ws, ws.P, ws.H, ws.DH, FI1, FI2, G11, G21, G12, G22, b11, b21, b12, b22);
    s.G11 += G11;
    s.G21 += G21;
    s.G12 += G12;
    s.G22 += G22;
  }
  residual(s, wx, wy);
}

void Best::consider(const State& t) {
  State u = t;
  residual(u, wx, wy);
  // Only a strictly smaller residual replaces the kept state, so the earliest of equal residuals
  // stays, and a NaN residual never replaces it.
  if (!any || u.R < s.R) {
    s = u;
    any = true;
  }
}

void Problem::take(int ITG, const State& s) {
  best.consider(s);
  zelbaros::Observer* const obs = ws.observer;
  // With LP zero the best state is still updated, but no map line is reported.
  if (LP == 0 || obs == nullptr) return;
  double PHI = 0.0, DGAM = 0.0;
  izomes_kierunek(s.FX, s.FY, ALFA, 90 * B.DEG, PHI, DGAM);
  obs->search_step({LP, ISO, ITG, PHI / B.DEG, s.EPS, s.GAM / B.DEG, B.FS * s.FX, B.FS * s.FY});
}

}  // namespace zelbaros::bearing::equilibrium
