// figure_rotor: the rotor drawn to scale: the elements with their diameters,
// the supports under their nodes and the concentrated loads.
#include <algorithm>
#include <cmath>
#include <string>

#include "report/figures.hpp"
#include "report/plot.hpp"
#include "report/report.hpp"

namespace report {

std::string figure_rotor(const zelbaros::CaseData& data) {
  const std::vector<double> xs = node_positions(data);
  // The shaft length is the last node's axial position.
  const double length = xs.back();
  double dmax = 0.0;
  for (const zelbaros::Element& e : data.elements) dmax = std::max({dmax, e.DZM, e.DZB});
  // With no positive length or diameter there is nothing to draw; the negated comparisons also
  // catch NaN.
  if (!(length > 0.0) || !(dmax > 0.0)) return {};

  // One scale along and across the shaft, unless the shaft is so thick that
  // its diameters would not fit: then they are drawn smaller, as stated.
  const int W = 960, left = 40, right = 40;
  // 880 px are shared by the whole length: a 1.76 m shaft gives 500 px per metre.
  const double s = (W - left - right) / length;  // px per metre along
  double sd = s;                                 // px per metre across
  // Diameters are capped at 220 px: at 500 px/m a 0.5 m diameter would take 250 px, so sd becomes
  // 440 px/m.
  if (dmax * sd > 220.0) sd = 220.0 / dmax;
  const double half = dmax * sd / 2.0;
  // cy leaves 80 px above the thickest section for the load symbols.
  const double cy = 80.0 + half;
  // The height is the shaft's drawn thickness plus 150 px for the load symbols above and the node
  // numbers, supports and scale bar below.
  const int H = static_cast<int>(cy + half + 70.0);
  auto X = [&](double x) { return left + x * s; };

  std::string b;
  b += "<line class=\"axis-line\" x1=\"" + px(X(0) - 15) + "\" y1=\"" + px(cy) + "\" x2=\"" +
       px(X(length) + 15) + "\" y2=\"" + px(cy) + "\"/>";
  // Element j runs from node j + 1 to node j + 2, starting at xs[j] and drawn e.L * s px wide.
  for (std::size_t j = 0; j < data.elements.size(); ++j) {
    const zelbaros::Element& e = data.elements[j];
    const std::string tip = "<title>element " + std::to_string(j + 1) + ": L = " + num(e.L) +
                            " m, DZM = " + num(e.DZM) + " m, DWM = " + num(e.DWM) +
                            " m, DZB = " + num(e.DZB) + " m, DWB = " + num(e.DWB) +
                            " m</title>";
    const std::string x0 = px(X(xs[j])), w = px(e.L * s);
    // The mass section (outline) behind the bending section (filled).
    if (e.DZM > e.DZB)
      b += "<rect class=\"mass\" x=\"" + x0 + "\" y=\"" + px(cy - e.DZM * sd / 2) +
           "\" width=\"" + w + "\" height=\"" + px(e.DZM * sd) + "\">" + tip + "</rect>";
    // The bending section is drawn after the mass outline, so it is painted on top.
    b += "<rect class=\"shaft\" x=\"" + x0 + "\" y=\"" + px(cy - e.DZB * sd / 2) + "\" width=\"" +
         w + "\" height=\"" + px(e.DZB * sd) + "\">" + tip + "</rect>";
    // The bore rectangle is drawn last, over the bending section.
    if (e.DWB > 0.0)
      b += "<rect class=\"bore\" x=\"" + x0 + "\" y=\"" + px(cy - e.DWB * sd / 2) +
           "\" width=\"" + w + "\" height=\"" + px(e.DWB * sd) + "\"/>";
  }
  // Node numbers below the shaft.
  const double ny = cy + half + 16.0;
  // Node numbers are 1-based, one under each node position.
  for (std::size_t n = 0; n < xs.size(); ++n)
    b += "<text class=\"tick\" x=\"" + px(X(xs[n])) + "\" y=\"" + px(ny) +
         "\" text-anchor=\"middle\">" + std::to_string(n + 1) + "</text>";
  // Supports: a triangle under the node.
  for (std::size_t k = 0; k < data.supports.size(); ++k) {
    const zelbaros::Support& sp = data.supports[k];
    // A support whose node number is outside 1..node count is not drawn.
    if (sp.NWP < 1 || static_cast<std::size_t>(sp.NWP) > xs.size()) continue;
    const double x = X(xs[static_cast<std::size_t>(sp.NWP - 1)]);
    const double y = ny + 6.0;
    // The triangle's apex touches y and its base lies 16 px lower and 18 px wide; its fill matches
    // the support's colour.
    b += "<path class=\"support\" fill=\"" + std::string(series_colour(k)) + "\" d=\"M" + px(x) +
         " " + px(y) + " l-9 16 h18 z\"><title>support " + std::to_string(k + 1) + " at node " +
         std::to_string(sp.NWP) + ": bearing D = " + num(sp.bearing.D) + " m, LB = " +
         num(sp.bearing.LB) + " m, C = " + num(sp.bearing.C) + " m</title></path>";
    b += "<text class=\"label\" x=\"" + px(x) + "\" y=\"" + px(y + 30) +
         "\" text-anchor=\"middle\">S" + std::to_string(k + 1) + "</text>";
  }
  // Loads: a y force as a vertical arrow, an x force as a circle (dot: towards
  // the viewer, +x; cross: away), a moment as a labelled arc.
  for (const zelbaros::Load& q : data.loads) {
    // NKQ numbers four degrees of freedom per node: NKQ = 7 gives n = 10 / 4 = 2 and d = 6 % 4 =
    // 2, a force in y at node 2.
    const int n = (q.NKQ + 3) / 4, d = (q.NKQ - 1) % 4;
    // Every NKQ below 1 gives n < 1 and is skipped here, so kWhat[d] is only read with d in 0..3.
    if (n < 1 || static_cast<std::size_t>(n) > xs.size()) continue;
    const double x = X(xs[static_cast<std::size_t>(n - 1)]);
    const double top = cy - half - 6.0;
    // kWhat is indexed by d, in the same order as the four degrees of freedom.
    static constexpr const char* kWhat[] = {"force in x", "moment in the x plane", "force in y",
                                            "moment in the y plane"};
    const std::string tip = "<title>node " + std::to_string(n) + ": " + kWhat[d] + " " +
                            num(q.QQ, 6) + (d % 2 == 0 ? " N" : " N m") + "</title>";
    // The arrow ends at its y1: for a negative force it runs down from 36 px above the shaft to
    // just above it, and for a positive one it runs up.
    if (d == 2) {
      const std::string y0 = px(q.QQ < 0 ? top - 36 : top), y1 = px(q.QQ < 0 ? top : top - 36);
      b += "<g class=\"load\">" + tip + "<line x1=\"" + px(x) + "\" y1=\"" + y0 + "\" x2=\"" +
           px(x) + "\" y2=\"" + y1 + "\" marker-end=\"url(#arrow)\"/></g>";
    } else if (d == 0) {
      // An x force points out of the drawing plane: a dot inside the circle for QQ >= 0, a cross
      // for a negative force.
      b += "<g class=\"load\">" + tip + "<circle cx=\"" + px(x) + "\" cy=\"" + px(top - 18) +
           "\" r=\"7\"/>" +
           (q.QQ >= 0 ? "<circle class=\"dot\" cx=\"" + px(x) + "\" cy=\"" + px(top - 18) +
                            "\" r=\"2\"/>"
                      : "<path d=\"M" + px(x - 5) + " " + px(top - 23) + " l10 10 m0 -10 l-10 10\"/>") +
           "</g>";
    } else {
      // Both moment directions are drawn with the same arc and label M; the hover text tells them
      // apart.
      b += "<g class=\"load\">" + tip + "<path d=\"M" + px(x - 10) + " " + px(top - 10) +
           " a10 10 0 1 1 20 0\" marker-end=\"url(#arrow)\"/><text class=\"label\" x=\"" +
           px(x + 14) + "\" y=\"" + px(top - 22) + "\">M</text></g>";
    }
    // Even directions (forces) are labelled in N and odd ones (moments) in N m.
    b += "<text class=\"label\" x=\"" + px(x + 6) + "\" y=\"" + px(top - 40) + "\">" +
         num(q.QQ, 4) + (d % 2 == 0 ? " N" : " N m") + "</text>";
  }
  // Scale bar: 0.1 m (or a tenth of the length, rounded).
  double bar = std::pow(10.0, std::floor(std::log10(length / 5.0)));
  // The bar is the largest power of ten not above a fifth of the length: 1.76 m gives log10(0.352)
  // = -0.45, floor -1, so 0.1 m.
  b += "<line class=\"scalebar\" x1=\"" + px(X(0)) + "\" y1=\"" + px(H - 12) + "\" x2=\"" +
       px(X(bar)) + "\" y2=\"" + px(H - 12) + "\"/><text class=\"tick\" x=\"" + px(X(bar) + 6) +
       "\" y=\"" + px(H - 8) + "\">" + num(bar) + " m</text>";
  // The arrow marker that the y forces and moments use through url(#arrow).
  const std::string defs =
      "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
      "markerHeight=\"7\" orient=\"auto-start-reverse\"><path d=\"M0 0 L10 5 L0 10 z\"/></marker></defs>";
  std::string caption = "Elements to scale (length " + num(length) + " m";
  // The caption states the ratio sd / s only when the diameters were rescaled.
  if (sd != s)
    caption += "; diameters drawn " + num(sd / s, 3) + " times their size to fit";
  caption +=
      "); filled: bending section DZB (inner bore DWB white), outline: mass section DZM where it "
      "is larger. Node numbers below the shaft, supports S1, S2, ... under their nodes, loads "
      "above (x forces as a circle: dot +x, cross -x). Hover over an element, support or load "
      "for its values.";
  // The marker definitions are prepended to the drawing so the references to them resolve.
  return figure("fig-rotor", W, H, defs + b, "The rotor", caption);
}

}  // namespace report
