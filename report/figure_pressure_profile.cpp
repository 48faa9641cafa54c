// figure_pressure_profile: one bearing's film pressure on the mid-plane against the angle.
#include <algorithm>
#include <cmath>
#include <string>

#include "report/figures.hpp"
#include "report/plot.hpp"
#include "report/report.hpp"

namespace report {

std::string figure_pressure_profile(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                                    int s) {
  // s is 1-based; s = 0 wraps to the largest size_t and is rejected by the same check as a support
  // that has no result.
  const std::size_t k = static_cast<std::size_t>(s - 1);
  if (k >= r.bearings.size() || k >= data.supports.size()) return {};
  const zelbaros::BearingResult& b = r.bearings[k];
  const double deg = 180.0 / (4.0 * std::atan(1.0)), kPa = 1e-3;
  // The pressure range starts at zero, so zero is always on the y axis.
  double a0 = 0, a1 = 0, lo = 0, hi = 0;
  bool any = false;
  for (const zelbaros::SegmentField& f : b.segments) {
    if (f.NFI1 < 2 || f.NZ1 < 1) continue;
    a0 = any ? std::min(a0, f.phi.front() * deg) : f.phi.front() * deg;
    a1 = any ? std::max(a1, f.phi.back() * deg) : f.phi.back() * deg;
    any = true;
    // The first NFI1 entries of p are row j = 0, the mid-plane (z = 0) row that this profile
    // shows.
    for (int i = 0; i < f.NFI1; ++i)
      if (std::isfinite(f.p[static_cast<std::size_t>(i)]))
        lo = std::min(lo, f.p[static_cast<std::size_t>(i)] * kPa),
        hi = std::max(hi, f.p[static_cast<std::size_t>(i)] * kPa);
  }
  if (!any) return {};
  const std::vector<double> xt = ticks_within(a0, a1, 8);
  const std::vector<double> yt = nice_ticks(lo, hi, 5);
  const int W = 960, H = 280;
  const Scale X{a0, a1, 80, W - 120.0}, Y{lo, hi, H - 60.0, 20};
  std::string g = axes(X, Y, xt, yt, "angle from x towards y [&#176;]", "p [kPa]");
  // seg counts every segment, including the skipped ones, so a lobe's number is its position in
  // the segment list.
  std::size_t seg = 0;
  for (const zelbaros::SegmentField& f : b.segments) {
    // The count is incremented before the check, so a skipped segment still uses up its number.
    ++seg;
    if (f.NFI1 < 2 || f.NZ1 < 1) continue;
    std::string d, dots;
    for (int i = 0; i < f.NFI1; ++i) {
      const double a = f.phi[static_cast<std::size_t>(i)] * deg;
      const double p = f.p[static_cast<std::size_t>(i)] * kPa;
      // A non-finite point is left out, and the next finite point continues the line with L, so
      // the line bridges the gap.
      if (!std::isfinite(p)) continue;
      d += (d.empty() ? "M" : " L") + px(X(a)) + " " + px(Y(p));
      dots += "<circle cx=\"" + px(X(a)) + "\" cy=\"" + px(Y(p)) + "\" r=\"2.2\"><title>lobe " +
              std::to_string(seg) + ", " + num(a, 5) + "&#176;: p = " + num(p, 6) +
              " kPa, h = " + num(f.h[static_cast<std::size_t>(i)] * 1e6, 5) +
              " &#181;m</title></circle>";
    }
    // Each lobe is its own path, so the lines of separate lobes are not joined.
    g += "<path class=\"profile\" d=\"" + d + "\"/><g class=\"profile-dots\">" + dots + "</g>";
  }
  // The figure id includes the support number, so each bearing's profile is distinct.
  return figure("fig-profile-" + std::to_string(s), W, H, g,
                "Support " + std::to_string(s) + ": mid-plane pressure",
                "The film pressure on the bearing's mid-plane (z = 0) along the angle, lobe by "
                "lobe. Hover over a point for its pressure and film thickness.");
}

}  // namespace report
