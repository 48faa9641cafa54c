// Continuation along the load: the equilibria of growing fractions of it,
// each from the last one found. It finds the equilibrium of a load that no start
// of the search reached, or else the largest fraction of the load that the
// film carries in its direction with every film node above HMIN.
#include <algorithm>
#include <cmath>

#include "bearing/equilibrium/equilibrium.hpp"

namespace zelbaros::bearing::equilibrium {

namespace {
constexpr double kFractions[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
constexpr int kBisections = 6;
}  // namespace

double carried_fraction(Problem& p, const Scan& scan, double previous, State& s) {
  const double W0 = std::hypot(p.wx, p.wy);
  State at_lo;
  bool have = false;
  double lo = 0.0;
  // The equilibrium of the fraction f of the load, from the last one found
  // (its force and stiffness need no new evaluation) and, failing that, from
  // the scan's sample nearest to carrying it.
  const auto carried = [&](double f, State& t) {
    Problem q{p.ws, p.B, f * p.wx, f * p.wy, std::fmax(f * W0 * p.B.TOLW, kZeroLoad),
              p.steps, p.LP, p.ALFA, p.ISO, p.best};
    if (f == 1.0) q.TOL = p.TOL;
    if (have) {
      t = at_lo;
      residual(t, q.wx, q.wy);
      if (descend(q, t) == Ending::Converged) return true;
    }
    const int k = nearest(scan, q.wx, q.wy, {}, 0);
    if (k < 0) return false;
    start_at(q, scan, k, previous, t);
    return descend(q, t) == Ending::Converged;
  };
  // Every fraction is tried: the equilibria of a load near the end of a
  // partial arc need not join those of smaller loads.
  for (double f : kFractions) {
    State t;
    if (carried(f, t)) {
      lo = f;
      at_lo = t;
      have = true;
    }
  }
  if (lo == 1.0) {
    s = at_lo;
    return 1.0;
  }
  // Between the largest fraction carried and the next one up.
  double hi = lo + 0.1;
  for (int k = 0; k < kBisections; ++k) {
    const double mid = (lo + hi) / 2;
    State t;
    if (carried(mid, t)) {
      lo = mid;
      at_lo = t;
      have = true;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace zelbaros::bearing::equilibrium
