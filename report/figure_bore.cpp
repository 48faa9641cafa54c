// figure_bore: one bearing seen along the shaft: its lobes with their offsets,
// the journal at its centre, the load, the attitude angle and the place of the
// minimum film, with the clearance exaggerated to a stated scale.
#include <algorithm>
#include <cmath>
#include <string>

#include "report/figures.hpp"
#include "report/plot.hpp"
#include "report/report.hpp"

namespace report {

std::string figure_bore(const zelbaros::CaseData& data, const zelbaros::RunResult& r, int s) {
  // s counts supports from 1; s = 0 casts to the largest size_t, so it fails the bounds check
  // below and the function returns an empty string, as does any s past the end of either list.
  const std::size_t k = static_cast<std::size_t>(s - 1);
  if (k >= r.bearings.size() || k >= data.supports.size()) return {};
  const zelbaros::BearingData& bd = data.supports[k].bearing;
  const zelbaros::BearingResult& b = r.bearings[k];
  // The negated comparison also rejects NaN; C is a divisor in K and D a divisor in the
  // exaggeration, so a zero or negative value of either yields no figure.
  if (!(bd.C > 0.0) || !(bd.D > 0.0)) return {};
  const double pi = 4.0 * std::atan(1.0), deg = 180.0 / pi;

  // Drawing: the journal of radius Rd; a length d in the clearance drawn as K d.
  const int W = 420, H = 420;
  // The journal is drawn 95 px in radius, centred in the 420 px square.
  const double cx = 210, cy = 210, Rd = 95.0;
  double offmax = 0.0;
  // Only the first four lobes are read, both here and when drawing, so the scale ignores any
  // further segments.
  for (int i = 0; i < bd.NSEG && i < 4; ++i)
    offmax = std::max(offmax, std::hypot(bd.seg[i].OFF1, bd.seg[i].OFF2));
  // K (px per metre of clearance) maps the widest bore gap, C(1 + offmax), to 75 px, so the outer
  // edge stays within 95 + 75 = 170 px of the centre. For example, C = 50 µm and offmax = 0.5 give
  // K = 1e6, so 50 µm is drawn as 50 px.
  const double K = 75.0 / (bd.C * (1.0 + offmax));
  // The true-scale factor is Rd/(D/2) px per metre; with D = 0.1 m that is 1900, so K = 1e6 gives
  // about 526 times.
  const double exaggeration = K / (Rd / (bd.D / 2.0));
  auto SX = [&](double x) { return cx + x; };
  auto SY = [&](double y) { return cy - y; };  // y upward

  std::string g;
  g += "<line class=\"grid\" x1=\"20\" y1=\"" + px(cy) + "\" x2=\"" + px(W - 20.0) + "\" y2=\"" +
       px(cy) + "\"/><line class=\"grid\" x1=\"" + px(cx) + "\" y1=\"20\" x2=\"" + px(cx) +
       "\" y2=\"" + px(H - 20.0) + "\"/><text class=\"label\" x=\"" + px(W - 22.0) + "\" y=\"" +
       px(cy - 4) + "\" text-anchor=\"end\">x</text><text class=\"label\" x=\"" + px(cx + 5) +
       "\" y=\"30\">y</text>";
  // Lobes: the bore radius R + C + offset . u, its clearance part drawn K times.
  for (int i = 0; i < bd.NSEG && i < 4; ++i) {
    const zelbaros::Segment& sg = bd.seg[static_cast<std::size_t>(i)];
    // FI1 and FI2 are degrees; they are converted to radians for cos and sin.
    const double a0 = sg.FI1 / deg, a1 = sg.FI2 / deg;
    const int n = 90;
    std::string d;
    for (int j = 0; j <= n; ++j) {
      const double a = a0 + (a1 - a0) * j / n;
      // The lobe radius at angle a is C(1 + OFF1 cos a + OFF2 sin a), with offsets in units of C.
      // Only this clearance part is multiplied by K before it is added to Rd.
      const double rr = Rd + K * bd.C * (1.0 + sg.OFF1 * std::cos(a) + sg.OFF2 * std::sin(a));
      d += (j == 0 ? "M" : " L") + px(SX(rr * std::cos(a))) + " " + px(SY(rr * std::sin(a)));
    }
    g += "<path class=\"lobe\" d=\"" + d + "\"><title>lobe " + std::to_string(i + 1) + ": " +
         num(sg.FI1) + "&#176; to " + num(sg.FI2) + "&#176;, offset (" + num(sg.OFF1) + ", " +
         num(sg.OFF2) + ") C</title></path>";
    // A lobe centre is marked only when the lobe has a nonzero offset.
    if (sg.OFF1 != 0.0 || sg.OFF2 != 0.0)
      g += "<circle class=\"lobe-centre\" cx=\"" + px(SX(K * bd.C * sg.OFF1)) + "\" cy=\"" +
           px(SY(K * bd.C * sg.OFF2)) + "\" r=\"2.5\"><title>centre of lobe " +
           std::to_string(i + 1) + "</title></circle>";
  }
  // The journal and its centre.
  const double jx = K * b.x, jy = K * b.y;
  // The journal keeps its true drawn radius Rd, but its centre is moved by K times the
  // displacement b.x, b.y. This matches the scale of the lobes.
  g += "<circle class=\"journal\" cx=\"" + px(SX(jx)) + "\" cy=\"" + px(SY(jy)) + "\" r=\"" +
       px(Rd) + "\"/>";
  g += "<line class=\"centres\" x1=\"" + px(cx) + "\" y1=\"" + px(cy) + "\" x2=\"" + px(SX(jx)) +
       "\" y2=\"" + px(SY(jy)) + "\"/>";
  g += "<circle class=\"centre\" cx=\"" + px(SX(jx)) + "\" cy=\"" + px(SY(jy)) +
       "\" r=\"3.5\"><title>journal centre: x = " + num(b.x * 1e6, 6) + " &#181;m, y = " +
       num(b.y * 1e6, 6) + " &#181;m, EPS = " + num(b.EPS, 6) + "</title></circle>";
  // Attitude angle from the x axis to the line of centres.
  double gam = std::fmod(b.GAM, 2.0 * pi);
  // fmod keeps the sign of GAM, so negative angles are shifted into [0, 2π).
  if (gam < 0) gam += 2.0 * pi;
  const double ra = 34.0;
  // The SVG sweep flag 0 runs counterclockwise on screen when y is up, i.e. from x towards y. The
  // large-arc flag is set above π so the arc takes the long way. The label sits at the half angle,
  // 1.35 ra out.
  g += "<path class=\"angle\" d=\"M" + px(SX(ra)) + " " + px(SY(0)) + " A" + px(ra) + " " +
       px(ra) + " 0 " + (gam > pi ? "1" : "0") + " 0 " + px(SX(ra * std::cos(gam))) + " " +
       px(SY(ra * std::sin(gam))) + "\"/><text class=\"label\" x=\"" +
       px(SX(1.35 * ra * std::cos(gam / 2))) + "\" y=\"" + px(SY(1.35 * ra * std::sin(gam / 2)) + 4) +
       "\" text-anchor=\"middle\">GAM " + num(gam * deg, 5) + "&#176;<title>attitude angle GAM = " +
       num(b.GAM * deg, 8) + "&#176; (from x towards y)</title></text>";
  // The load on the bearing, from the journal centre.
  const double w = std::hypot(b.WX, b.WY);
  // A zero load has no direction to normalise, so no arrow is drawn.
  if (w > 0.0) {
    const double L = 80.0;
    // The arrow has a fixed length of 80 px and shows only the direction of the load. Its marker
    // id carries s so that figures for several supports do not share ids.
    g += "<g class=\"load\"><title>load on the bearing: WX = " + num(b.WX, 6) + " N, WY = " +
         num(b.WY, 6) + " N</title><line x1=\"" + px(SX(jx)) + "\" y1=\"" + px(SY(jy)) +
         "\" x2=\"" + px(SX(jx + L * b.WX / w)) + "\" y2=\"" + px(SY(jy + L * b.WY / w)) +
         "\" marker-end=\"url(#arrow-" + std::to_string(s) + ")\"/><text class=\"label\" x=\"" +
         px(SX(jx + 1.15 * L * b.WX / w) + 4) + "\" y=\"" + px(SY(jy + 1.15 * L * b.WY / w)) +
         "\">W " + num(w, 4) + " N</text></g>";
  }
  // The minimum film, from the film thicknesses of the final evaluation.
  double hmin = 0.0, amin = 0.0;
  bool found = false;
  for (const zelbaros::SegmentField& f : b.segments)
    for (std::size_t i = 0; i < f.h.size() && i < f.phi.size(); ++i)
      if (!found || f.h[i] < hmin) hmin = f.h[i], amin = f.phi[i], found = true;
  if (found) {
    const double ux = std::cos(amin), uy = std::sin(amin);
    // The mark starts on the journal surface at angle amin and runs K·hmin outward, the drawn film
    // gap.
    const double x0 = jx + Rd * ux, y0 = jy + Rd * uy;
    const double x1 = x0 + K * hmin * ux, y1 = y0 + K * hmin * uy;
    g += "<g class=\"hmin\"><title>minimum film " + num(hmin * 1e6, 5) + " &#181;m at " +
         num(amin * deg, 5) + "&#176;</title><line x1=\"" + px(SX(x0)) + "\" y1=\"" + px(SY(y0)) +
         "\" x2=\"" + px(SX(x1)) + "\" y2=\"" + px(SY(y1)) + "\"/><circle cx=\"" + px(SX(x0)) +
         "\" cy=\"" + px(SY(y0)) + "\" r=\"4\"/><text class=\"label\" x=\"" +
         px(SX(x1 + 14 * ux)) + "\" y=\"" + px(SY(y1 + 14 * uy) + 4) +
         "\" text-anchor=\"middle\">h min</text></g>";
  }
  // This defines the arrowhead referenced by the load line's marker-end.
  const std::string defs = "<defs><marker id=\"arrow-" + std::to_string(s) +
                           "\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
                           "markerHeight=\"7\" orient=\"auto-start-reverse\"><path d=\"M0 0 L10 "
                           "5 L0 10 z\"/></marker></defs>";
  const std::string caption =
      "Seen along the shaft, x to the right, y up. Clearance and journal displacement drawn " +
      num(exaggeration, 3) + " times their size (C = " + num(bd.C * 1e6, 5) +
      " &#181;m, D = " + num(bd.D * 1e3, 5) +
      " mm). Lobes with their offsets, the journal at EPS = " + num(b.EPS, 5) +
      ", the line of centres and the attitude angle GAM, the load W on the bearing, and the "
      "point of minimum film" +
      (found ? " (" + num(hmin * 1e6, 4) + " &#181;m)" : std::string()) +
      ". Hover for values.";
  // The id fig-bore-s and the title both use the 1-based support number.
  return figure("fig-bore-" + std::to_string(s), W, H, defs + g,
                "Support " + std::to_string(s) + ": journal in its bore", caption);
}

}  // namespace report
