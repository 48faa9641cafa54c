// The iterations of the Newton search on one load: damped Newton steps, and
// Levenberg-Marquardt steps where a Newton step cannot lower the residual
// (its full step leaves the admissible region and every admissible fraction
// of it raises |R|, or the stiffness has no inverse).
#include <cmath>

#include "bearing/equilibrium/equilibrium.hpp"

namespace zelbaros::bearing::equilibrium {

namespace {

// Trial ITG of a step from s to s + (dx, dy): t is evaluated and reported
// when admissible; true when it lowers |R|.
bool lowers(Problem& p, const State& s, double dx, double dy, int ITG, State& t) {
  place(t, s.x + dx, s.y + dy, s.GAM);
  if (!inside(p.ws, p.B, t.EPS, t.GAM)) return false;
  evaluate(p.ws, p.B, p.wx, p.wy, t);
  p.take(ITG, t);
  return t.R < s.R;
}

}  // namespace

Ending newton(Problem& p, State& s) {
  for (int k = 1; !(s.R <= p.TOL); ++k) {
    if (k > p.steps) return Ending::StepLimit;
    p.ISO = k;
    // A determinant within the rounding of its two products is none: a film
    // pressed on one line of its nodes pushes the journal one way wherever it
    // goes, and its stiffness, of rank one, gives 0 or a few units of
    // rounding by chance.
    const double diagonal = s.G11 * s.G22, cross = s.G12 * s.G21;
    const double det = diagonal - cross;
    if (!(std::fabs(det) > kSingular * (std::fabs(diagonal) + std::fabs(cross))) ||
        !std::isfinite(det))
      return Ending::Singular;
    const double dx = -(s.G22 * s.RX - s.G12 * s.RY) / det;
    const double dy = -(s.G11 * s.RY - s.G21 * s.RX) / det;
    double lambda = 1.0;
    State t;
    bool taken = false;
    for (int ITG = 1; ITG <= kHalvings + 1 && !taken; ++ITG, lambda = lambda / 2)
      taken = lowers(p, s, lambda * dx, lambda * dy, ITG, t);
    if (!taken) return Ending::NoDescent;
    s = t;
  }
  return Ending::Converged;
}

Ending levenberg_marquardt(Problem& p, State& s) {
  double mu = 0.0;
  for (int k = 1; !(s.R <= p.TOL); ++k) {
    if (k > p.steps) return Ending::StepLimit;
    p.ISO = k;
    // The normal equations of the linearised residual J d + R = 0.
    const double a11 = s.G11 * s.G11 + s.G21 * s.G21;
    const double a12 = s.G11 * s.G12 + s.G21 * s.G22;
    const double a22 = s.G12 * s.G12 + s.G22 * s.G22;
    const double g1 = s.G11 * s.RX + s.G21 * s.RY;
    const double g2 = s.G12 * s.RX + s.G22 * s.RY;
    const double scale = std::fmax(a11, a22);
    if (!(scale > 0.0) || !std::isfinite(scale)) return Ending::Singular;
    if (mu == 0.0) mu = 1.0E-3 * scale;
    State t;
    bool taken = false;
    for (int ITG = 1; ITG <= kHalvings + 1; ++ITG, mu = mu * 4) {
      const double m11 = a11 + mu, m22 = a22 + mu;
      const double det = m11 * m22 - a12 * a12;
      taken = lowers(p, s, -(m22 * g1 - a12 * g2) / det, -(m11 * g2 - a12 * g1) / det, ITG, t);
      if (taken) break;
    }
    if (!taken) return Ending::NoDescent;
    mu = mu / 3;
    s = t;
  }
  return Ending::Converged;
}

Ending descend(Problem& p, State& s) {
  const State start = s;
  const Ending e = newton(p, s);
  if (e == Ending::Converged) return e;
  State t = start;
  const int steps = p.steps;
  p.steps = std::max(steps, kFallbackSteps);
  const Ending f = levenberg_marquardt(p, t);
  p.steps = steps;
  if (f == Ending::Converged) s = t;
  return f == Ending::Converged ? f : e;
}

}  // namespace zelbaros::bearing::equilibrium
