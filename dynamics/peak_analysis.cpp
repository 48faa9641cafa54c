// peak_analysis: resonance peaks of an amplitude curve over speed by the
// half-power method.
//
// A peak is a grid point higher than both neighbours whose prominence (over
// the lowest point on each side, looking as far as the next higher point) is
// at least 5 % of the curve's range and of its own height. N1 and N2 are where
// the curve falls to the peak's amplitude over sqrt(2), sought from the peak
// down to the next valley only: a curve that rises again into another peak
// first (overlapping peaks), meets a stopped point (NaN) or ends leaves N1 or
// N2, and so the amplification factor, NaN with the reason.
//
// On the grid alone, Nc is the vertex of the parabola through the peak and its
// neighbours and N1, N2 are interpolated linearly. Given the amplitude between
// grid speeds, Nc is the maximum found by golden-section search between the
// neighbours and N1, N2 are found by the Illinois variant of regula falsi
// inside the grid interval where the curve passes the level; both are run to
// 1e-7 of Nc, so a grid step far wider than the half-power band (AF 100 on a
// 100 rev/min grid at 3000 rev/min: a band of 30 rev/min) does not matter.
#include <algorithm>
#include <cmath>
#include <limits>

#include "dynamics/dynamics.hpp"

namespace zelbaros::dynamics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSignificant = 0.05;  // of the curve's range and of the peak's height
constexpr double kTolerance = 1e-7;    // of Nc, for Nc, N1 and N2 between grid speeds
constexpr int kMaxSolutions = 200;     // per search, a bound the tolerance never reaches

// Lowest value from i walking by `step` until a point higher than a[i], a NaN
// or the end.
double ground(const std::vector<double>& a, std::size_t i, int step) {
  double low = a[i];
  for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(a.size()); j += step) {
    const double v = a[static_cast<std::size_t>(j)];
    if (std::isnan(v) || v > a[i]) break;
    low = std::min(low, v);
  }
  return low;
}

// Where the walk from the peak i by `step` meets the half-power level: the
// first grid point at or below it (index `at`), or why none is met before the
// next valley.
struct Crossing {
  long at = -1;
  const char* why = nullptr;
};

Crossing crossing(const std::vector<double>& a, std::size_t i, int step, double level,
                  double rise) {
  double low = a[i];
  for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(a.size()); j += step) {
    const double v = a[static_cast<std::size_t>(j)];
    if (std::isnan(v)) return {-1, "a stopped speed comes"};
    if (v <= level) return {j, nullptr};
    if (v > low + rise) return {-1, "the curve rises into another peak"};
    low = std::min(low, v);
  }
  return {-1, "the range ends"};
}


// The maximum of f on [a, b] by golden-section search, to `tol`; false when a
// value is NaN.
bool maximum(const AmplitudeAt& f, double a, double b, double tol, double& x, double& fx) {
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = f(c), fd = f(d);
  for (int k = 0; k < kMaxSolutions && b - a > tol; ++k) {
    if (std::isnan(fc) || std::isnan(fd)) return false;
    if (fc >= fd) {
      b = d, d = c, fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c, c = d, fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  if (std::isnan(fc) || std::isnan(fd)) return false;
  x = fc >= fd ? c : d;
  fx = std::max(fc, fd);
  return true;
}

// The speed in [a, b] where f equals `level`, f(a) - level and f(b) - level
// of opposite signs (ga, gb), by the Illinois method, to `tol`; NaN when a
// value is NaN.
double root(const AmplitudeAt& f, double level, double a, double ga, double b, double gb,
            double tol) {
  int side = 0;
  for (int k = 0; k < kMaxSolutions; ++k) {
    const double c = (a * gb - b * ga) / (gb - ga);
    if (b - a <= tol) return c;
    const double gc = f(c) - level;
    if (std::isnan(gc)) return kNaN;
    if (gc == 0.0) return c;
    if ((gc > 0.0) == (ga > 0.0)) {
      a = c, ga = gc;
      if (side == -1) gb *= 0.5;
      side = -1;
    } else {
      b = c, gb = gc;
      if (side == +1) ga *= 0.5;
      side = +1;
    }
    // Ends of the bracket that stop moving: halve it once so that it shrinks.
    if (k % 8 == 7) {
      const double m = 0.5 * (a + b), gm = f(m) - level;
      if (std::isnan(gm)) return kNaN;
      if ((gm > 0.0) == (ga > 0.0)) a = m, ga = gm; else b = m, gb = gm;
    }
  }
  return 0.5 * (a + b);
}

// N1 (step -1) or N2 (+1) between the grid point j at or below the level and
// its neighbour towards the peak, which is above it (or Nc itself when that
// neighbour lies beyond Nc).
double refined_crossing(const std::vector<double>& s, const std::vector<double>& a,
                        const AmplitudeAt& f, long j, int step, double level, double nc, double top,
                        double tol) {
  const std::size_t k = static_cast<std::size_t>(j), n = static_cast<std::size_t>(j - step);
  double inner = s[n], g_inner = a[n] - level;
  if ((step < 0 && inner > nc) || (step > 0 && inner < nc) || !(g_inner > 0.0)) {
    inner = nc;
    g_inner = top - level;
  }
  const double outer = s[k], g_outer = a[k] - level;
  if (g_outer == 0.0) return outer;
  return step < 0 ? root(f, level, outer, g_outer, inner, g_inner, tol)
                  : root(f, level, inner, g_inner, outer, g_outer, tol);
}

}  // namespace

std::vector<Peak> peak_analysis(const std::vector<double>& s, const std::vector<double>& a,
                                double operating_rpm, const AmplitudeAt& at) {
  std::vector<Peak> out;
  if (s.size() != a.size() || s.size() < 3) return out;
  double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
  for (double v : a)
    if (std::isfinite(v)) lowest = std::min(lowest, v), highest = std::max(highest, v);
  const double rise = kSignificant * (highest - lowest);
  for (std::size_t i = 1; i + 1 < a.size(); ++i) {
    const double l = a[i - 1], c = a[i], r = a[i + 1];
    if (std::isnan(l) || std::isnan(c) || std::isnan(r) || !(c > l && c >= r)) continue;
    const double prominence = c - std::max(ground(a, i, -1), ground(a, i, +1));
    if (prominence < rise || prominence < kSignificant * c) continue;
    Peak p;
    // Vertex of the parabola through the three points.
    const double h1 = s[i] - s[i - 1], h2 = s[i + 1] - s[i];
    const double d1 = (c - l) / h1, d2 = (r - c) / h2;
    const double curv = (d2 - d1) / (h1 + h2);  // half the second derivative
    double grid_nc = s[i], grid_top = c;
    if (curv < 0.0) {
      const double slope = d1 + curv * h1;  // first derivative at s[i]
      const double dx = std::clamp(-slope / (2.0 * curv), -h1, h2);
      grid_nc = s[i] + dx;
      grid_top = c + slope * dx + curv * dx * dx;
    }
    // The half-power points on the grid for a peak (nc, top).
    Crossing lo, hi;
    auto on_grid = [&](double nc, double top) {
      p.speed_rpm = nc;
      p.amplitude = top;
      const double level = top / std::sqrt(2.0);
      lo = crossing(a, i, -1, level, rise);
      hi = crossing(a, i, +1, level, rise);
      auto linear = [&](const Crossing& x, int step) {
        if (x.why != nullptr) return kNaN;
        const std::size_t k = static_cast<std::size_t>(x.at), prev = static_cast<std::size_t>(x.at - step);
        return s[prev] + (s[k] - s[prev]) * (a[prev] - level) / (a[prev] - a[k]);
      };
      p.n1_rpm = linear(lo, -1);
      p.n2_rpm = linear(hi, +1);
    };
    const double tol = kTolerance * std::fabs(s[i]) + 1e-12;
    double nc = kNaN, top = kNaN;
    if (at && maximum(at, s[i - 1], s[i + 1], tol, nc, top)) {
      if (top < c) nc = s[i], top = c;  // the grid speed itself is the highest found
      on_grid(nc, top);
      const double level = top / std::sqrt(2.0);
      const double n1 = lo.why != nullptr ? kNaN
                                          : refined_crossing(s, a, at, lo.at, -1, level, nc, top, tol);
      const double n2 = hi.why != nullptr ? kNaN
                                          : refined_crossing(s, a, at, hi.at, +1, level, nc, top, tol);
      if ((lo.why == nullptr && std::isnan(n1)) || (hi.why == nullptr && std::isnan(n2))) {
        on_grid(grid_nc, grid_top);  // a solution between the grid speeds failed
      } else {
        p.n1_rpm = n1;
        p.n2_rpm = n2;
        p.refined = true;
      }
    } else {
      on_grid(grid_nc, grid_top);
    }
    p.amplification = p.speed_rpm / (p.n2_rpm - p.n1_rpm);
    if (lo.why != nullptr)
      p.reason = std::string("below the peak ") + lo.why + " before the curve falls to half power";
    if (hi.why != nullptr)
      p.reason += std::string(p.reason.empty() ? "" : "; ") + "above the peak " + hi.why +
                  " before the curve falls to half power";
    p.separation_margin = 100.0 * std::abs(p.speed_rpm - operating_rpm) / operating_rpm;
    p.required_separation_margin = required_separation_margin(p.amplification, p.speed_rpm < operating_rpm);
    out.push_back(p);
  }
  return out;
}

double required_separation_margin(double af, bool below) {
  if (std::isnan(af)) return kNaN;
  if (af < 2.5) return 0.0;
  const double r = 17.0 * (1.0 - 1.0 / (af - 1.5));
  return below ? std::min(16.0, r) : std::min(26.0, 10.0 + r);
}

}  // namespace zelbaros::dynamics
