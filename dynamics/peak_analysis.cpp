// peak_analysis: resonance peaks of an amplitude curve over speed by the
// half-power method.
//
// A peak is a grid point higher than both neighbours that stands at least
// 5 % of its height above the lowest point on each side, looking as far as the
// next higher point (smaller ripples are not resonances). Its speed and amplitude
// are those of the parabola through the peak and its neighbours; N1 and N2
// are where the curve, interpolated linearly, falls to the amplitude over
// sqrt(2) on the lower and on the upper side. A stopped point (NaN) or the end
// of the curve before that leaves N1 or N2, and so the amplification factor,
// NaN.
#include <algorithm>
#include <cmath>
#include <limits>

#include "dynamics/dynamics.hpp"

namespace zelbaros::dynamics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

// Speed where the curve falls to `level` walking from i by `step`, else NaN.
double crossing(const std::vector<double>& s, const std::vector<double>& a, std::size_t i,
                int step, double level) {
  for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(a.size()); j += step) {
    const std::size_t k = static_cast<std::size_t>(j), prev = static_cast<std::size_t>(j - step);
    if (std::isnan(a[k])) return kNaN;
    if (a[k] <= level) return s[prev] + (s[k] - s[prev]) * (a[prev] - level) / (a[prev] - a[k]);
  }
  return kNaN;
}

}  // namespace

double required_separation_margin(double af, bool below) {
  if (std::isnan(af)) return kNaN;
  if (af < 2.5) return 0.0;
  const double r = 17.0 * (1.0 - 1.0 / (af - 1.5));
  return below ? std::min(16.0, r) : std::min(26.0, 10.0 + r);
}

std::vector<Peak> peak_analysis(const std::vector<double>& s, const std::vector<double>& a,
                                double operating_rpm) {
  std::vector<Peak> out;
  if (s.size() != a.size() || s.size() < 3) return out;
  for (std::size_t i = 1; i + 1 < a.size(); ++i) {
    const double l = a[i - 1], c = a[i], r = a[i + 1];
    if (std::isnan(l) || std::isnan(c) || std::isnan(r) || !(c > l && c >= r)) continue;
    if (c - std::max(ground(a, i, -1), ground(a, i, +1)) < 0.05 * c) continue;
    Peak p;
    // Vertex of the parabola through the three points.
    const double h1 = s[i] - s[i - 1], h2 = s[i + 1] - s[i];
    const double d1 = (c - l) / h1, d2 = (r - c) / h2;
    const double curv = (d2 - d1) / (h1 + h2);  // half the second derivative
    p.speed_rpm = s[i];
    p.amplitude = c;
    if (curv < 0.0) {
      const double slope = d1 + curv * h1;  // first derivative at s[i]
      const double dx = std::clamp(-slope / (2.0 * curv), -h1, h2);
      p.speed_rpm = s[i] + dx;
      p.amplitude = c + slope * dx + curv * dx * dx;
    }
    const double level = p.amplitude / std::sqrt(2.0);
    p.n1_rpm = crossing(s, a, i, -1, level);
    p.n2_rpm = crossing(s, a, i, +1, level);
    p.amplification = p.speed_rpm / (p.n2_rpm - p.n1_rpm);
    p.separation_margin = 100.0 * std::abs(p.speed_rpm - operating_rpm) / operating_rpm;
    p.required_separation_margin = required_separation_margin(p.amplification, p.speed_rpm < operating_rpm);
    out.push_back(p);
  }
  return out;
}

}  // namespace zelbaros::dynamics
