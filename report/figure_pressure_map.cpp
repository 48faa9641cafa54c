// figure_pressure_map: one bearing's film pressure unwrapped: angle against
// axial position as a colour map, with its scale and the peak marked.
#include <algorithm>
#include <cmath>
#include <string>

#include "report/figures.hpp"
#include "report/plot.hpp"
#include "report/report.hpp"

namespace report {

std::string figure_pressure_map(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                                int s) {
  // s is 1-based; s = 0 wraps to the largest size_t, so the check below rejects it along with
  // every support that has no result.
  const std::size_t k = static_cast<std::size_t>(s - 1);
  if (k >= r.bearings.size() || k >= data.supports.size()) return {};
  const zelbaros::BearingResult& b = r.bearings[k];
  // 4 atan(1) is pi, so deg converts radians to degrees.
  const double deg = 180.0 / (4.0 * std::atan(1.0));
  const double kPa = 1e-3, mm = 1e3;

  // Extent of the field and its range.
  double a0 = 0, a1 = 0, zmax = 0, pmin = 0, pmax = 0, apk = 0, zpk = 0;
  // any records that at least one segment is usable; peak lets the first finite pressure seed
  // pmax, so a field that is negative everywhere still gets a peak.
  bool any = false, peak = false;
  for (const zelbaros::SegmentField& f : b.segments) {
    // A segment needs at least two angles, for the cell width taken from phi[1] - phi[0], and at
    // least one axial row.
    if (f.NFI1 < 2 || f.NZ1 < 1) continue;
    const double fa0 = f.phi.front() * deg, fa1 = f.phi.back() * deg;
    a0 = any ? std::min(a0, fa0) : fa0;
    a1 = any ? std::max(a1, fa1) : fa1;
    any = true;
    // z holds positions in one half-length from the mid-plane, so zmax is the half-length drawn on
    // each side of zero.
    zmax = std::max(zmax, f.z.back());
    for (int j = 0; j < f.NZ1; ++j)
      for (int i = 0; i < f.NFI1; ++i) {
        // The pressure is stored angle-fastest: with NFI1 = 73, node i = 5 in row j = 2 is at
        // index 5 + 73 * 2 = 151.
        const double p = f.p[static_cast<std::size_t>(i + f.NFI1 * j)];
        // Non-finite pressures are left out of the colour range and the peak search.
        if (!std::isfinite(p)) continue;
        pmin = std::min(pmin, p);
        if (!peak || p > pmax) pmax = p, apk = f.phi[i] * deg, zpk = f.z[j], peak = true;
      }
  }
  if (!any) return {};
  // If no segment gives a positive axial extent, half the bearing length LB is used instead.
  if (!(zmax > 0.0)) zmax = data.supports[k].bearing.LB / 2.0;
  // The y axis is symmetric about the mid-plane, in millimetres, because both halves are drawn.
  const double ylo = -zmax * mm, yhi = zmax * mm;
  const std::vector<double> xt = ticks_within(a0, a1, 8);
  const std::vector<double> yt = ticks_within(ylo, yhi, 4);
  const int W = 960, H = 300;
  const Scale X{a0, a1, 80, W - 120.0}, Y{ylo, yhi, H - 60.0, 20};
  // Cells centred on the nodes, each with its values in its title. The field
  // of the half-length is symmetric about the mid-plane: the cells of the
  // other half are the same group drawn mirrored.
  const double cmin = std::min(0.0, pmin), cmax = pmax > cmin ? pmax : cmin + 1.0;
  // The id is per support so the mirrored use element refers to this bearing's cells even when
  // several maps are on one page.
  const std::string cells_id = "cells-" + std::to_string(s);
  std::string g = "<g class=\"cells\" id=\"" + cells_id + "\">";
  g.reserve(static_cast<std::size_t>(200) * b.segments.size() * 73 * 9);
  for (const zelbaros::SegmentField& f : b.segments) {
    if (f.NFI1 < 2 || f.NZ1 < 1) continue;
    // The cell width comes from the first angle step of the segment.
    const double da = (f.phi[1] - f.phi[0]) * deg;
    // A single axial row gets the whole half-length as its height.
    const double dz = f.NZ1 > 1 ? f.z[1] - f.z[0] : zmax;
    const double fa0 = f.phi.front() * deg, fa1 = f.phi.back() * deg;
    for (int j = 0; j < f.NZ1; ++j) {
      // Row j spans z - dz/2 .. z + dz/2 within the half-length; the
      // mid-plane row starts at the mid-plane (its mirror completes it).
      const double zlo = std::max(0.0, f.z[j] - dz / 2), zhi = std::min(f.z.back(), f.z[j] + dz / 2);
      // The larger z maps to the smaller pixel y, so y0 is the cell's top edge.
      const double y0 = Y(zhi * mm), y1 = Y(zlo * mm);
      const std::string zs = num(f.z[j] * mm, 4);
      for (int i = 0; i < f.NFI1; ++i) {
        const double p = f.p[static_cast<std::size_t>(i + f.NFI1 * j)];
        const double a = f.phi[i] * deg;
        // Cells are clipped to the segment's first and last angle, so the end cells are half
        // width.
        const double xl = X(std::max(fa0, a - da / 2)), xr = X(std::min(fa1, a + da / 2));
        g += "<rect x=\"";
        put_px(g, xl);
        g += "\" y=\"";
        put_px(g, y0);
        g += "\" width=\"";
        // The extra 0.4 px makes neighbouring cells overlap slightly, so no seams show between
        // them.
        put_px(g, xr - xl + 0.4);
        g += "\" height=\"";
        put_px(g, y1 - y0 + 0.4);
        g += "\" fill=\"";
        // The colour parameter runs from 0 at cmin to 1 at cmax: with cmin = 0, cmax = 200e3 Pa
        // and p = 50e3 Pa, it is 0.25.
        g += heat_colour((p - cmin) / (cmax - cmin));
        g += "\"><title>";
        g += num(a, 5);
        g += "&#176;, z = &#177;";
        g += zs;
        g += " mm: p = ";
        g += num(p * kPa, 6);
        g += " kPa, h = ";
        // h is indexed by angle only, so every row shows the same film thickness for a given
        // angle.
        g += num(f.h[static_cast<std::size_t>(i)] * 1e6, 5);
        g += " &#181;m</title></rect>";
      }
    }
  }
  // translate(0, 2Y(0)) with scale(1, -1) maps a pixel y to 2Y(0) - y, which reflects about the
  // mid-plane row: with Y(0) = 140, y = 100 goes to 180.
  g += "</g><use href=\"#" + cells_id + "\" transform=\"translate(0 " + px(2 * Y(0.0)) +
       ") scale(1 -1)\"/>";
  // The axes come after the cells so that they are drawn over them.
  g += axes(X, Y, xt, yt, "angle from x towards y [&#176;]", "axial position [mm]");
  // The peak.
  if (peak) {
    // The peak marker sits on the drawn half only, at its angle and z.
    const double x = X(apk), y = Y(zpk * mm);
    g += "<g class=\"peak\"><title>peak " + num(pmax * kPa, 6) + " kPa at " + num(apk, 5) +
         "&#176;, z = " + num(zpk * mm, 4) + " mm</title><circle cx=\"" + px(x) + "\" cy=\"" +
         px(y) + "\" r=\"6\"/><path d=\"M" + px(x - 9) + " " + px(y) + " h18 M" + px(x) + " " +
         px(y - 9) + " v18\"/><text class=\"label peak-label\" x=\"" + px(x + 9) + "\" y=\"" +
         px(y - 9) + "\">peak " + num(pmax * kPa, 4) + " kPa</text></g>";
  }
  // The colour scale.
  double slo = cmin * kPa, shi = cmax * kPa;
  // The colour bar sits in the 120 px right margin that the X scale leaves free.
  const double bx = W - 90.0;
  // S maps kilopascals onto the same vertical pixel span as Y, so the bar is as tall as the map.
  const Scale S{cmin * kPa, cmax * kPa, H - 60.0, 20};
  std::string bar;
  const int steps = 40;
  // The bar is 40 bands, each coloured at its middle and overlapping by 0.4 px like the cells.
  for (int i = 0; i < steps; ++i) {
    const double t0 = static_cast<double>(i) / steps, t1 = static_cast<double>(i + 1) / steps;
    const double v0 = cmin + t0 * (cmax - cmin), v1 = cmin + t1 * (cmax - cmin);
    bar += "<rect x=\"" + px(bx) + "\" y=\"" + px(S(v1 * kPa)) + "\" width=\"18\" height=\"" +
           px(S(v0 * kPa) - S(v1 * kPa) + 0.4) + "\" fill=\"" + std::string(heat_colour((t0 + t1) / 2)) + "\"/>";
  }
  std::vector<double> st = nice_ticks(slo, shi, 5);
  // Ticks outside the bar's range, with a tiny tolerance, are dropped so no label hangs beyond the
  // bar.
  for (double v : st)
    if (v >= cmin * kPa - 1e-12 && v <= cmax * kPa + 1e-12)
      bar += "<text class=\"tick\" x=\"" + px(bx + 22) + "\" y=\"" + px(S(v) + 4) + "\">" +
             num(v, 5) + "</text>";
  bar += "<text class=\"title\" x=\"" + px(bx) + "\" y=\"12\">p [kPa]</text>";
  g += "<g class=\"scale\">" + bar + "</g>";
  return figure("fig-pressure-" + std::to_string(s), W, H, g,
                "Support " + std::to_string(s) + ": film pressure",
                "The pressure of the final evaluation unwrapped: angle from the x axis against "
                "the axial position from the mid-plane (the field is symmetric about it and is "
                "drawn on both halves); the colour scale on the right, the peak marked (" +
                num(pmax * kPa, 5) +
                " kPa). Lobes without load show the supply pressure. Hover over a cell for its "
                "pressure and film thickness.");
}

}  // namespace report
