// A start for the Newton search where its own start leads nowhere: the film
// force on a coarse polar grid of the admissible region, and the sample whose
// force comes nearest to carrying a load.
#include <cmath>

#include "bearing/equilibrium/equilibrium.hpp"

namespace zelbaros::bearing::equilibrium {

namespace {
constexpr double kRingAt[kRings] = {0.15, 0.35, 0.55, 0.75, 0.92};  // fractions of the reach
constexpr int kReachHalvings = 24;
}  // namespace

void scan(Problem& p, Scan& out) {
  const double PI = 4.0 * std::atan(1.0);
  const double reach_max = bore(p.B);
  out.n = 0;
  p.ISO = 0;
  for (int j = 0; j < kRays; ++j) {
    const double th = 2.0 * PI * j / kRays;
    // The reach of the ray: the admissible region's edge, by bisection.
    double lo = 0.0, hi = reach_max;
    for (int k = 0; k < kReachHalvings; ++k) {
      const double mid = (lo + hi) / 2;
      if (inside(p.ws, p.B, mid, th)) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    for (double f : kRingAt) {
      State s;
      place(s, f * lo * std::cos(th), f * lo * std::sin(th), th);
      if (!inside(p.ws, p.B, s.EPS, s.GAM)) continue;
      evaluate(p.ws, p.B, p.wx, p.wy, s, false);
      out.at[static_cast<std::size_t>(out.n)] = {s.x, s.y, s.FX, s.FY};
      ++out.n;
      p.take(out.n, s);
    }
  }
}

int nearest(const Scan& scan, double wx, double wy, const std::array<int, 4>& skip, int used) {
  int k = -1;
  double r = HUGE_VAL;
  for (int i = 0; i < scan.n; ++i) {
    const Scan::Sample& a = scan.at[static_cast<std::size_t>(i)];
    bool near_used = false;
    for (int u = 0; u < used; ++u) {
      const Scan::Sample& b = scan.at[static_cast<std::size_t>(skip[static_cast<std::size_t>(u)])];
      if (std::hypot(a.x - b.x, a.y - b.y) < 0.1) near_used = true;
    }
    const double ri = std::hypot(a.FX + wx, a.FY + wy);
    if (!near_used && ri < r) {
      r = ri;
      k = i;
    }
  }
  return k;
}

void start_at(Problem& p, const Scan& scan, int k, double previous, State& s) {
  const Scan::Sample& a = scan.at[static_cast<std::size_t>(k)];
  place(s, a.x, a.y, previous);
  evaluate(p.ws, p.B, p.wx, p.wy, s);
  p.ISO = 0;
  p.take(1, s);
}

int groove(const Bearing& B, double ALFA, int& before, int& after) {
  const double a = ALFA / B.DEG;
  const auto turn = [](double d) { return std::fmod(std::fmod(d, 360.0) + 360.0, 360.0); };
  double to_end = HUGE_VAL, to_start = HUGE_VAL;
  before = after = 0;
  for (int i = 1; i <= B.NSEG; ++i) {
    const double f1 = B.FIP(i, 1) / B.DEG, f2 = B.FIP(i, 2) / B.DEG;
    if (f2 - f1 >= 360.0 || turn(a - f1) <= f2 - f1) return 0;
    if (turn(a - f2) < to_end) {
      to_end = turn(a - f2);
      before = i;
    }
    if (turn(f1 - a) < to_start) {
      to_start = turn(f1 - a);
      after = i;
    }
  }
  return B.NSEG == 1 ? 2 : 1;
}

}  // namespace zelbaros::bearing::equilibrium
