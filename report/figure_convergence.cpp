// figure_convergence: the reactions pass by pass, i.e. how the global loop
// converged (or why it did not).
#include <algorithm>
#include <string>

#include "report/figures.hpp"
#include "report/plot.hpp"
#include "report/report.hpp"

namespace report {

std::string figure_convergence(const zelbaros::CaseData& data, const zelbaros::RunResult& r) {
  (void)data;
  // With no passes there is nothing to plot, so the empty string is returned and no figure is
  // produced.
  if (r.passes.empty()) return {};
  // The y range starts at zero so that zero stays on the axis even when every reaction has the
  // same sign; the loop only widens it.
  double lo = 0.0, hi = 0.0;
  std::size_t ns = 0;
  for (const zelbaros::Pass& p : r.passes) {
    // ns is the largest support count of any pass, and one series is drawn per support; a pass
    // with fewer supports simply has no point in the higher series.
    ns = std::max(ns, p.supports.size());
    for (const zelbaros::SupportState& s : p.supports)
      lo = std::min({lo, s.QX, s.QY}), hi = std::max({hi, s.QX, s.QY});
  }
  // The x axis runs from pass 0 to the last pass index, but at least to 1, so a single pass still
  // gives a domain of non-zero width (1 pass: 0..1).
  double x0 = 0.0, x1 = static_cast<double>(std::max<std::size_t>(r.passes.size() - 1, 1));
  const std::vector<double> yt = nice_ticks(lo, hi, 6);
  std::vector<double> xt;
  // The x ticks are thinned to about a dozen: 30 passes give every = 2 and ticks 0, 2, ..., 28;
  // fewer than 24 passes keep every pass.
  const std::size_t every = std::max<std::size_t>(1, r.passes.size() / 12);
  for (std::size_t k = 0; k < r.passes.size(); k += every) xt.push_back(static_cast<double>(k));
  const int W = 960, H = 340;
  const Scale X{x0, x1, 80, W - 20.0}, Y{lo, hi, H - 70.0, 20};
  std::string b = axes(X, Y, xt, yt, "map block (0: initial state)", "reaction [N]");
  for (std::size_t s = 0; s < ns; ++s) {
    // c = 0 draws QX and c = 1 draws QY, both in the support's colour; only the QX path is dashed.
    for (int c = 0; c < 2; ++c) {
      std::string d, dots;
      bool first = true;
      for (std::size_t k = 0; k < r.passes.size(); ++k) {
        const zelbaros::Pass& p = r.passes[k];
        // Skipping a pass leaves first unchanged, so the path still opens with a move to the first
        // pass that has this support.
        if (s >= p.supports.size()) continue;
        const zelbaros::SupportState& st = p.supports[s];
        const double v = c == 0 ? st.QX : st.QY;
        d += (first ? "M" : " L") + px(X(static_cast<double>(k))) + " " + px(Y(v));
        first = false;
        dots += "<circle cx=\"" + px(X(static_cast<double>(k))) + "\" cy=\"" + px(Y(v)) +
                "\" r=\"3\" fill=\"" + series_colour(s) + "\"><title>block " + std::to_string(k) +
                " (ITERG " + std::to_string(p.ITERG) + (p.final ? ", final pass" : "") +
                "), support " + std::to_string(s + 1) + ": Q" + (c == 0 ? "X" : "Y") + " = " +
                num(v, 6) + " N, EPS = " + num(st.EPS, 5) + "</title></circle>";
      }
      // Each path is followed by its dots, so the hover circles are painted on top of the lines.
      b += "<path class=\"series" + std::string(c == 0 ? " dashed" : "") + "\" stroke=\"" +
           series_colour(s) + "\" d=\"" + d + "\"/>" + dots;
    }
  }
  // Legend: one entry per support, solid QY, dashed QX.
  double lx = 80;
  // The legend entries sit 70 px apart from x = 80, each a short line in the support's colour.
  for (std::size_t s = 0; s < ns; ++s) {
    b += "<g class=\"legend\"><line x1=\"" + px(lx) + "\" y1=\"" + px(H - 14) + "\" x2=\"" +
         px(lx + 24) + "\" y2=\"" + px(H - 14) + "\" stroke=\"" + series_colour(s) +
         "\"/><text x=\"" + px(lx + 30) + "\" y=\"" + px(H - 10) + "\">S" + std::to_string(s + 1) +
         "</text></g>";
    lx += 70;
  }
  // The line style note goes after the last entry, at the lx the loop left behind.
  b += "<text class=\"legend\" x=\"" + px(lx + 10) + "\" y=\"" + px(H - 10) +
       "\">solid: QY, dashed: QX</text>";
  std::string caption =
      "The support reactions QX and QY of every block of the iteration map, the initial state "
      "first";
  // The caption's ending depends on whether the run finished.
  if (r.status != zelbaros::Status::Finished)
    caption += "; the run stopped after the last block shown";
  else
    caption += "; the last block is the final pass with the film coefficients";
  caption += ". Hover over a point for its values.";
  return figure("fig-convergence", W, H, b, "Convergence of the global loop", caption);
}

}  // namespace report
