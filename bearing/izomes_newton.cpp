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
// An iteration map line is reported for every evaluation: ISO the step (0 the
// start position), ITG the trial of that step (1 the whole step, 2 half of
// it, ...; a trial outside the bore is not evaluated and has no line).
//
// The start: a position outside the bore is first pulled towards the bearing
// centre, one on the edge (within kEdge of HMIN) is moved inside; where the
// film has neither force nor stiffness (the centre of offset lobes without
// supply pressure) the start moves along the load. Where the Newton steps of
// the first attempt (at most ITGMAX) do not converge, the search goes on,
// each attempt's map lines numbered from its own start (ISO 0, or 1 where the
// start is not evaluated again): Levenberg-Marquardt steps from the same start;
// a coarse scan of the admissible region and Newton, then Levenberg-Marquardt,
// from its three samples nearest to carrying the load; a continuation along
// the load from a tenth of it. Each later attempt may take max(ITGMAX,
// kFallbackSteps) steps. A converging first attempt costs nothing more.
//
// Without an equilibrium: in a pass before the final one the journal stays at
// the admissible position of least residual reached, and the observer hears
// no_equilibrium; in the final pass the run stops (StopKind::NewtonNoConvergence,
// with that residual in newtons and what the search knows of the load: its
// direction, the capacity of the film along it with HLIM and with HLIM halved,
// a groove or an open side of the bore it points into, and how the Newton
// steps of the first attempt ended). The pressure solvers may stop it too.
#include <algorithm>
#include <cmath>

#include "bearing/bearing.hpp"
#include "bearing/equilibrium/equilibrium.hpp"

namespace zelbaros::bearing {

namespace {

constexpr int kPullIn = 60;  // halvings of a start position outside the bore
constexpr int kStarts = 3;   // starts taken from the scan

// How a first attempt that did not converge ended, as the stop tells it.
zelbaros::NewtonEnding public_ending(equilibrium::Ending e) {
  using E = equilibrium::Ending;
  switch (e) {
    case E::StepLimit: return zelbaros::NewtonEnding::StepLimit;
    case E::Singular: return zelbaros::NewtonEnding::Singular;
    case E::NoDescent:
    case E::Converged: break;  // (not reached: a converged attempt does not stop)
  }
  return zelbaros::NewtonEnding::NoDescent;
}

}  // namespace

void izomes_newton(Workspace& ws, const Bearing& B, const int& LP, const int& LAST,
                   const double& WX, const double& WY, double& X0, double& Y0, double& C,
                   double& EPS, double& GAM, Film& FILM, Final* out,
                   bool keep_fields) {
  using namespace equilibrium;
  B1& b1 = ws.b1;
  zelbaros::Observer* const obs = ws.observer;

  // 1. The bearing data, the load and the tolerance.
  siatka(ws, B, X0, Y0, C);
  double W0 = 0.0, ALFA = 0.0;
  obciazenie(B, WX, WY, W0, ALFA);
  const double wx = WX / B.FS, wy = WY / B.FS;
  const double TOL = std::fmax(W0 * B.TOLW, kZeroLoad);
  if (obs != nullptr) obs->search_started(LP);
  int ISO = 0;
  Best best{wx, wy, {}, false};
  Problem p{ws, B, wx, wy, TOL, B.ITGMAX, LP, ALFA, ISO, best};

  // 2. The start position, pulled towards the centre while outside the bore,
  // moved inward while on its edge.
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
  for (int k = 0; k < kPullIn && thinnest(ws, B, s.EPS, s.GAM) < B.HMIN + kEdge; ++k) {
    s.x = 0.9 * s.x;
    s.y = 0.9 * s.y;
    s.EPS = 0.9 * s.EPS;
  }
  evaluate(ws, B, wx, wy, s);
  p.take(1, s);
  if (!(s.R <= TOL) && s.FX == 0.0 && s.FY == 0.0 && s.G11 == 0.0 && s.G21 == 0.0 &&
      s.G12 == 0.0 && s.G22 == 0.0) {
    // No force and no stiffness: no step leads anywhere. Along the load.
    const double W = std::hypot(wx, wy);
    place(s, 0.5 * wx / W, 0.5 * wy / W, s.GAM);
    for (int k = 0; k < kPullIn && !inside(ws, B, s.EPS, s.GAM); ++k)
      place(s, s.x / 2, s.y / 2, s.GAM);
    evaluate(ws, B, wx, wy, s);
    p.take(2, s);
  }

  // 3. Damped Newton steps until the residual is within the tolerance (a
  // residual that is not a number is never within it); where they fail, the
  // other attempts.
  const State start = s;
  const Ending first = newton(p, s);
  bool found = first == Ending::Converged;
  if (!found) {
    p.steps = std::max(B.ITGMAX, kFallbackSteps);
    s = start;
    found = levenberg_marquardt(p, s) == Ending::Converged;
  }
  Scan grid;
  if (!found) {
    scan(p, grid);
    std::array<int, 4> used{};
    for (int n = 0; n < kStarts && !found; ++n) {
      const int k = nearest(grid, wx, wy, used, n);
      if (k < 0) break;
      used[static_cast<std::size_t>(n)] = k;
      start_at(p, grid, k, start.GAM, s);
      found = descend(p, s) == Ending::Converged;
    }
  }
  double fraction = 1.0;
  if (!found) {
    fraction = carried_fraction(p, grid, start.GAM, s);
    found = fraction == 1.0;
  }

  // No equilibrium: before the final pass the journal waits at the position
  // of least residual; the final pass stops with what is known of the load.
  if (!found) {
    const State& b = best.s;
    if (LAST == 0) {
      if (obs != nullptr) obs->no_equilibrium(LP, B.FS * b.R);
      State w;
      place(w, b.x, b.y, start.GAM);  // the attitude running on from the start
      EPS = b.EPS;
      GAM = w.GAM;
      FILM = Film{};
      FILM.FX = b.FX;
      FILM.FY = b.FY;
      return;
    }
    zelbaros::NoEquilibrium d;
    d.W = B.FS * W0;
    d.direction = ALFA / B.DEG;
    d.EPS = b.EPS;
    d.GAM = b.GAM / B.DEG;
    d.on_edge = thinnest(ws, B, b.EPS, b.GAM) < B.HMIN + kEdge;
    d.admissible = grid.n > 0 || inside(ws, B, 0.0, 0.0);
    d.capacity = B.FS * W0 * fraction;
    d.HLIM = C * B.HMIN;
    Bearing lower = B;
    lower.HMIN = B.HMIN / 2;
    d.lower_HLIM = C * lower.HMIN;
    int iso = 0;
    Best lower_best{wx, wy, {}, false};
    Problem q{ws, lower, wx, wy, TOL, p.steps, 0, ALFA, iso, lower_best};
    Scan lower_grid;
    scan(q, lower_grid);
    State t;
    d.lower_capacity = B.FS * W0 * carried_fraction(q, lower_grid, start.GAM, t);
    d.groove = groove(B, ALFA, d.lobe_before, d.lobe_after);
    d.ending = public_ending(first);
    throw common::RunStopped{zelbaros::StopKind::NewtonNoConvergence, LP, B.FS * b.R, d};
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

}  // namespace zelbaros::bearing
