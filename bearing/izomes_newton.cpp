// izomes_newton: equilibrium search of the journal of one support by a damped
// Newton iteration on the journal centre (the opt-in search, Search::Newton).
//
// In:  B (the support's bearing at the shaft speed), LP (support number),
//      LAST (1 in the final pass of the global loop), WX, WY (load on the
//      bearing [N]).
// Out: X0, Y0, C, FILM, *out: as izomes gives them (FILM holds the force of
//      the final position; with LAST nonzero also friction, flow and the eight
//      coefficients in N/m and Ns/m, and *out the characteristics, residual
//      and, with keep_fields, the pressure fields).
// In/out: EPS, GAM (start position in, equilibrium position out).
//
// The unknown is the journal centre (x, y) = EPS (cos GAM, sin GAM) in units
// of C; the residual is R = F + W / FS, the dimensionless film force plus the
// load. At every position the film force F and its stiffness J = dF/d(x, y)
// (dynper, the routine behind the eight coefficients) are evaluated together;
// the step d solves J d = -R. A trial x + lambda d is taken only when every
// film node of every lobe stays above the floor HMIN = HLIM / C (the journal
// stays inside the bore), and only when |R| falls; otherwise lambda is halved,
// at most kHalvings times. The search converges when |R| <= TOLW W0, or
// <= kZeroLoad for loads below kZeroLoad / TOLW (a zero load included).
// An iteration map line is reported for every evaluation: ISO the Newton step
// (0 the start position), ITG the trial of that step (1 the whole step, 2 half
// of it, ...; a trial outside the bore is not evaluated and has no line).
// A start position outside the bore is first pulled towards the bearing
// centre. Stops the run (StopKind::NewtonNoConvergence, with the residual in
// newtons) after ITGMAX steps, when the stiffness is singular, or when no
// trial of a step lowers the residual; the pressure solvers may stop it too.
#include <cmath>

#include "bearing/bearing.hpp"

namespace bearing {

namespace {

constexpr int kHalvings = 30;       // largest number of halvings of one step
constexpr int kPullIn = 60;         // halvings of a start position outside the bore
constexpr double kZeroLoad = 1.0E-6;  // absolute floor of the residual [units of FS]

// Film force and stiffness of all lobes at one position.
struct State {
  double x = 0.0, y = 0.0;          // journal centre [C]
  double EPS = 0.0, GAM = 0.0;      // the same as eccentricity and attitude
  double FX = 0.0, FY = 0.0;        // film force [FS]
  double G11 = 0.0, G21 = 0.0, G12 = 0.0, G22 = 0.0;  // dFX/dx, dFY/dx, dFX/dy, dFY/dy
  double RX = 0.0, RY = 0.0, R = 0.0;  // residual F + W and its size
};

// Attitude of (x, y) taken within pi of the previous attitude, so that the
// angle runs on continuously past 360 degrees as the standard search's does.
double attitude(double x, double y, double previous) {
  const double PI = 4.0 * std::atan(1.0);
  double g = std::atan2(y, x);
  g = g + 2.0 * PI * std::round((previous - g) / (2.0 * PI));
  return g;
}

// True when at (EPS, GAM) every film node of every lobe is thicker than HMIN.
// The thickness is formed by szczel itself, with a floor it never reaches.
bool inside(Workspace& ws, const Bearing& B, double EPS, double GAM) {
  const double none = -HUGE_VAL;
  for (int i = 1; i <= B.NSEG; ++i) {
    siatka_segmentu(ws, B, i);
    szczel(ws, EPS, GAM, B.OFF(i, 1), B.OFF(i, 2), B.FIP(i, 1), ws.b1.DFI, ws.b1.NFI1, ws.H,
           ws.DH, none);
    for (int k = 1; k <= ws.b1.NFI1; ++k)
      if (!(ws.H(k) > B.HMIN)) return false;
  }
  return true;
}

// Film force and stiffness at s.(EPS, GAM), summed over the lobes, and the
// residual against the load (wx, wy) [FS].
void evaluate(Workspace& ws, const Bearing& B, double wx, double wy, State& s) {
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
    double G11 = 0.0, G21 = 0.0, G12 = 0.0, G22 = 0.0, b11 = 0.0, b21 = 0.0, b12 = 0.0, b22 = 0.0;
    dynper(ws, ws.P, ws.H, ws.DH, FI1, FI2, G11, G21, G12, G22, b11, b21, b12, b22);
    s.FX += FX;
    s.FY += FY;
    s.G11 += G11;
    s.G21 += G21;
    s.G12 += G12;
    s.G22 += G22;
  }
  s.RX = s.FX + wx;
  s.RY = s.FY + wy;
  s.R = std::sqrt(s.RX * s.RX + s.RY * s.RY);
}

}  // namespace

void izomes_newton(Workspace& ws, const Bearing& B, const int& LP, const int& LAST,
                   const double& WX, const double& WY, double& X0, double& Y0, double& C,
                   double& EPS, double& GAM, Film& FILM, zelbaros::BearingResult* out,
                   bool keep_fields) {
  B1& b1 = ws.b1;
  zelbaros::Observer* const obs = ws.observer;
  const auto stop = [&](double R) {
    throw common::RunStopped{zelbaros::StopKind::NewtonNoConvergence, LP, B.FS * R};
  };

  // 1. The bearing data, the load and the tolerance.
  siatka(ws, B, X0, Y0, C);
  double W0 = 0.0, ALFA = 0.0;
  obciazenie(B, WX, WY, W0, ALFA);
  const double wx = WX / B.FS, wy = WY / B.FS;
  const double TOL = std::fmax(W0 * B.TOLW, kZeroLoad);
  if (obs != nullptr) obs->search_started(LP);

  // 2. The start position, pulled towards the centre while outside the bore.
  State s;
  s.x = EPS * std::cos(GAM);
  s.y = EPS * std::sin(GAM);
  s.EPS = EPS;
  s.GAM = GAM;
  for (int k = 0; k < kPullIn && !inside(ws, B, s.EPS, s.GAM); ++k) {
    s.x = s.x / 2;
    s.y = s.y / 2;
    s.EPS = s.EPS / 2;
  }
  const auto report = [&](int ISO, int ITG, const State& t) {
    if (obs == nullptr) return;
    double PHI = 0.0, DGAM = 0.0;
    izomes_kierunek(t.FX, t.FY, ALFA, 90 * B.DEG, PHI, DGAM);
    obs->search_step({LP, ISO, ITG, PHI / B.DEG, t.EPS, t.GAM / B.DEG, B.FS * t.FX, B.FS * t.FY});
  };
  evaluate(ws, B, wx, wy, s);
  report(0, 1, s);

  // 3. Damped Newton steps until the residual is within the tolerance (a
  // residual that is not a number is never within it).
  for (int ISO = 1; !(s.R <= TOL); ++ISO) {
    if (ISO > B.ITGMAX) stop(s.R);
    const double det = s.G11 * s.G22 - s.G12 * s.G21;
    if (!(det != 0.0) || !std::isfinite(det)) stop(s.R);
    const double dx = -(s.G22 * s.RX - s.G12 * s.RY) / det;
    const double dy = -(s.G11 * s.RY - s.G21 * s.RX) / det;
    double lambda = 1.0;
    State t;
    bool taken = false;
    for (int ITG = 1; ITG <= kHalvings + 1; ++ITG, lambda = lambda / 2) {
      t.x = s.x + lambda * dx;
      t.y = s.y + lambda * dy;
      t.EPS = std::sqrt(t.x * t.x + t.y * t.y);
      t.GAM = attitude(t.x, t.y, s.GAM);
      if (!inside(ws, B, t.EPS, t.GAM)) continue;
      evaluate(ws, B, wx, wy, t);
      report(ISO, ITG, t);
      if (t.R < s.R) {
        taken = true;
        break;
      }
    }
    if (!taken) stop(s.R);
    s = t;
  }
  EPS = s.EPS;
  GAM = s.GAM;

  // 4. The film of the final position: its force; in the final pass also the
  // characteristics, the coefficients in N/m and Ns/m and the fields.
  FILM = Film{};
  if (LAST == 0) {
    FILM.FX = s.FX;
    FILM.FY = s.FY;
    return;
  }
  ++ws.evaluations;
  const bool keep = out != nullptr && keep_fields;
  if (keep) out->segments.resize(static_cast<std::size_t>(B.NSEG));
  double HMN = 2.0, PMX = 0.0;
  for (int i = 1; i <= B.NSEG; ++i) {
    const double FI1 = B.FIP(i, 1);
    const double FI2 = B.FIP(i, 2);
    siatka_segmentu(ws, B, i);
    szczel(ws, EPS, GAM, B.OFF(i, 1), B.OFF(i, 2), FI1, b1.DFI, b1.NFI1, ws.H, ws.DH, B.HMIN);
    charad(ws, 0, LAST, FI1, FI2, B.LD, ws.H, ws.DH, ws.P, FILM, B.PZB);
    for (int k = 1; k <= b1.NFI1; ++k) {
      if (ws.H(k) < HMN) HMN = ws.H(k);
      if (ws.P(k, 1) > PMX) PMX = ws.P(k, 1);
    }
    if (keep) keep_field(ws, B, FI1, out->segments[static_cast<std::size_t>(i - 1)]);
  }
  double PHI = 0.0, DGAM = 0.0;
  izomes_kierunek(FILM.FX, FILM.FY, ALFA, 90 * B.DEG, PHI, DGAM);
  const zelbaros::Characteristics chi{EPS,           GAM / B.DEG,    PHI / B.DEG, B.GMS * FILM.GM,
                                      B.QS * FILM.QC, B.PS * PMX, C * HMN};
  izomes_koniec(ws, B, LP, WX, WY, chi, FILM, out);
}

}  // namespace bearing
