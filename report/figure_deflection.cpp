// figure_deflection: the deflection line of the shaft in both planes, with the
// support nodes and each journal's centre in its bearing.
#include <algorithm>
#include <string>

#include "report/figures.hpp"
#include "report/plot.hpp"
#include "report/report.hpp"

namespace report {

std::string figure_deflection(const zelbaros::CaseData& data, const zelbaros::RunResult& r) {
  // Without node results there is no deflection line, so no figure is produced.
  if (r.nodes.empty()) return {};
  // Each node's axial position is taken from node_positions; the x axis ends at the last node's
  // position.
  const std::vector<double> xs = node_positions(data);
  const double um = 1e6;  // metres to micrometres
  // The range starts at zero so that the zero line drawn below always lies inside the plot.
  double lo = 0.0, hi = 0.0;
  // Both planes share one y range, in micrometres, so UX and UY can be compared on the same axis.
  for (const zelbaros::NodeResult& n : r.nodes) lo = std::min({lo, n.UX * um, n.UY * um}),
                                                hi = std::max({hi, n.UX * um, n.UY * um});
  // Journal centres in the rotor model: bearing centre plus the journal's place in it.
  for (std::size_t s = 0; s < r.bearings.size() && s < data.supports.size(); ++s) {
    // The journal centres are included in the range so their diamonds stay inside the plot; only
    // supports that also have a bearing result are used.
    const zelbaros::BearingData& bd = data.supports[s].bearing;
    // A journal centre is the bearing centre plus the journal's result position, in micrometres:
    // X0 = 0 and x = 12e-6 give 12 µm.
    lo = std::min({lo, (bd.X0 + r.bearings[s].x) * um, (bd.Y0 + r.bearings[s].y) * um});
    hi = std::max({hi, (bd.X0 + r.bearings[s].x) * um, (bd.Y0 + r.bearings[s].y) * um});
  }
  double x0 = 0.0, x1 = xs.back();
  const std::vector<double> xt = ticks_within(x0, x1, 8);
  const std::vector<double> yt = nice_ticks(lo, hi, 6);
  const int W = 960, H = 380;
  const Scale X{x0, x1, 80, W - 20.0}, Y{lo, hi, H - 60.0, 20};
  std::string b = axes(X, Y, xt, yt, "axial position [m]", "displacement [&#181;m]");
  // A horizontal reference line at zero displacement across the whole shaft.
  b += "<line class=\"zero\" x1=\"" + px(X(x0)) + "\" y1=\"" + px(Y(0)) + "\" x2=\"" + px(X(x1)) +
       "\" y2=\"" + px(Y(0)) + "\"/>";
  // Support nodes: dashed verticals.
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    // NWP is a 1-based node number; values outside 1..node count are skipped, and the rest index
    // xs at NWP - 1.
    const int n = data.supports[s].NWP;
    if (n < 1 || static_cast<std::size_t>(n) > xs.size()) continue;
    const std::string x = px(X(xs[static_cast<std::size_t>(n - 1)]));
    // The dashed vertical spans the full y range, with the label S1, S2, ... just above its top.
    b += "<line class=\"support-line\" x1=\"" + x + "\" y1=\"" + px(Y(hi)) + "\" x2=\"" + x +
         "\" y2=\"" + px(Y(lo)) + "\"/><text class=\"label\" x=\"" + x + "\" y=\"" +
         px(Y(hi) - 4) + "\" text-anchor=\"middle\">S" + std::to_string(s + 1) + "</text>";
  }
  // The two lines, each node with its values on hover.
  struct Plane {
    // The plane's name as shown in the hover text.
    const char* name;
    // The CSS class shared by the plane's line, its dots and its journal diamonds.
    const char* cls;
    // Selects UY and FY when true, and UX and FX otherwise.
    bool y;
  };
  // The x plane is drawn first and the y plane second, so the y line and its dots are painted over
  // the x line.
  for (const Plane& p : {Plane{"x (horizontal)", "line-x", false}, Plane{"y (vertical)", "line-y", true}}) {
    std::string d, dots;
    // The loop is bounded by both the result and position counts, so surplus nodes on either side
    // are ignored.
    for (std::size_t n = 0; n < r.nodes.size() && n < xs.size(); ++n) {
      const zelbaros::NodeResult& u = r.nodes[n];
      // The displacement is scaled to micrometres, while the rotation is shown unscaled in
      // radians.
      const double v = (p.y ? u.UY : u.UX) * um, rot = p.y ? u.FY : u.FX;
      d += (n == 0 ? "M" : " L") + px(X(xs[n])) + " " + px(Y(v));
      dots += "<circle class=\"" + std::string(p.cls) + "\" cx=\"" + px(X(xs[n])) + "\" cy=\"" +
              px(Y(v)) + "\" r=\"3\"><title>node " + std::to_string(n + 1) + ", plane " + p.name +
              ": U" + (p.y ? "Y" : "X") + " = " + num(v, 6) + " &#181;m, F" + (p.y ? "Y" : "X") +
              " = " + num(rot, 6) + " rad</title></circle>";
    }
    // The dots follow their path, so they sit on top of it and remain hoverable.
    b += "<path class=\"" + std::string(p.cls) + "\" d=\"" + d + "\"/>" + dots;
  }
  // Journal centres: diamonds at the support nodes.
  for (std::size_t s = 0; s < r.bearings.size() && s < data.supports.size(); ++s) {
    const int n = data.supports[s].NWP;
    if (n < 1 || static_cast<std::size_t>(n) > xs.size()) continue;
    const zelbaros::BearingData& bd = data.supports[s].bearing;
    // Both diamonds of a support share the node's x position and differ only in height.
    const double x = X(xs[static_cast<std::size_t>(n - 1)]);
    const double jx = (bd.X0 + r.bearings[s].x) * um, jy = (bd.Y0 + r.bearings[s].y) * um;
    for (int k = 0; k < 2; ++k) {
      const double v = k == 0 ? jx : jy;
      // The diamond starts 6 px above the value's pixel and is 12 px tall and wide, so it is
      // centred on the value.
      b += "<path class=\"journal " + std::string(k == 0 ? "line-x" : "line-y") + "\" d=\"M" +
           px(x) + " " + px(Y(v) - 6) + " l6 6 l-6 6 l-6 -6 z\"><title>support " +
           std::to_string(s + 1) + ": journal centre " + (k == 0 ? "x" : "y") + " = " +
           num(v, 6) + " &#181;m (bearing centre " + num((k == 0 ? bd.X0 : bd.Y0) * um, 6) +
           " &#181;m)</title></path>";
    }
  }
  // Legend.
  b += "<g class=\"legend\"><line class=\"line-x\" x1=\"100\" y1=\"" + px(H - 14) +
       "\" x2=\"130\" y2=\"" + px(H - 14) + "\"/><text x=\"136\" y=\"" + px(H - 10) +
       "\">UX, x plane (horizontal)</text><line class=\"line-y\" x1=\"330\" y1=\"" + px(H - 14) +
       "\" x2=\"360\" y2=\"" + px(H - 14) + "\"/><text x=\"366\" y=\"" + px(H - 10) +
       "\">UY, y plane (vertical, up)</text><path class=\"journal\" d=\"M566 " + px(H - 20) +
       " l6 6 l-6 6 l-6 -6 z\"/><text x=\"578\" y=\"" + px(H - 10) +
       "\">journal centre in the rotor model</text></g>";
  // The figure gets a fixed id, so it appears once per page.
  return figure("fig-deflection", W, H, b, "Deflection line",
                "Node displacements UX and UY in micrometres along the shaft; dashed lines: "
                "support nodes; diamonds: the journal centres (bearing centre X0, Y0 plus the "
                "journal's position in the bearing). Hover over a node for its displacement and "
                "rotation.");
}

}  // namespace report
