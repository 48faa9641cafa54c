// svg_chart: a small line chart as inline SVG (axes with round ticks, a legend, gaps at NaN).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "report/report.hpp"
#include "study/study.hpp"

namespace study {

namespace {

constexpr double kW = 520, kH = 300;                     // whole chart [px]
constexpr double kLeft = 78, kRight = 26, kTop = 30, kBottom = 64;  // margins
constexpr int kMaxTicks = 40;  // an axis never has more, whatever the data
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                    "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};


std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// Tick text: plain for moderate values, else mantissa and exponent.
std::string tick_text(double v, double step) {
  if (v == 0.0) return "0";
  const double a = std::fabs(v);
  if (a >= 1e-3 && a < 1e5) {
    const int dec = step >= 1 ? 0 : std::min(17, static_cast<int>(std::ceil(-std::log10(step))));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", dec, v);
    return buf;
  }
  return fmt("%.3g", v);
}

// A round step (1, 2 or 5 times a power of ten) giving about five intervals.
double nice_step(double span) {
  const double raw = span / 5.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  const double m = raw / p;
  return (m < 1.5 ? 1.0 : m < 3.5 ? 2.0 : m < 7.5 ? 5.0 : 10.0) * p;
}

struct Axis {
  double lo = 0, hi = 1, step = 0.2;
};

// The axis over finite lo <= hi. Where round ticks cannot be had (a span
// that overflows, or one too small for a step), the axis runs from lo to hi
// with a tick at either end.
Axis axis_of(double lo, double hi) {
  if (!(hi > lo)) {
    const double pad = lo == 0.0 ? 1.0 : std::fmax(std::fabs(lo) * 0.1, 1.0e-300);
    lo = std::fmax(lo - pad, -DBL_MAX);
    hi = std::fmin(hi + pad, DBL_MAX);
  }
  Axis a;
  a.step = nice_step(hi - lo);
  a.lo = std::floor(lo / a.step) * a.step;
  a.hi = std::ceil(hi / a.step) * a.step;
  if (std::isfinite(a.step) && a.step > 0.0 && std::isfinite(a.lo) && std::isfinite(a.hi) &&
      (a.hi - a.lo) / a.step < kMaxTicks)
    return a;
  return {lo, hi, std::isfinite(hi - lo) ? hi - lo : hi * 0.5 - lo * 0.5};
}

}  // namespace

std::string svg_chart(const std::string& title, const std::string& x_label,
                      const std::string& y_label, const std::vector<double>& x,
                      const std::vector<Series>& series) {
  double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
  for (double v : x)
    if (std::isfinite(v)) {
      xlo = std::fmin(xlo, v);
      xhi = std::fmax(xhi, v);
    }
  for (const Series& s : series)
    for (double v : s.y)
      if (std::isfinite(v)) {
        ylo = std::fmin(ylo, v);
        yhi = std::fmax(yhi, v);
      }
  if (!std::isfinite(xlo)) xlo = xhi = 0.0;
  if (!std::isfinite(ylo)) ylo = yhi = 0.0;
  const Axis ax = axis_of(xlo, xhi), ay = axis_of(ylo, yhi);
  const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
  // Halves first: a span of finite values may itself overflow (the halving is exact).
  const double xs = ax.hi * 0.5 - ax.lo * 0.5, ys = ay.hi * 0.5 - ay.lo * 0.5;
  auto px = [&](double v) { return xs > 0.0 ? kLeft + (v * 0.5 - ax.lo * 0.5) / xs * pw : kLeft + pw / 2; };
  auto py = [&](double v) { return ys > 0.0 ? kTop + (ay.hi * 0.5 - v * 0.5) / ys * ph : kTop + ph / 2; };

  std::string o = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fmt("%.0f", kW) +
                  "\" height=\"" + fmt("%.0f", kH) + "\" viewBox=\"0 0 " + fmt("%.0f", kW) + " " +
                  fmt("%.0f", kH) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  o += "<title>" + report::html_escape(title) + "</title>\n";
  o += "<text x=\"" + fmt("%.1f", kLeft) + "\" y=\"16\" font-size=\"13\" font-weight=\"bold\">" +
       report::html_escape(title) + "</text>\n";
  // Grid and ticks.
  for (int i = 0; i <= kMaxTicks; ++i) {
    const double v = ay.lo + i * ay.step;
    if (!std::isfinite(v) || !(v <= ay.hi + ay.step * 1e-6)) break;
    const double y = py(v);
    o += "<line x1=\"" + fmt("%.1f", kLeft) + "\" x2=\"" + fmt("%.1f", kLeft + pw) + "\" y1=\"" +
         fmt("%.1f", y) + "\" y2=\"" + fmt("%.1f", y) + "\" stroke=\"" +
         (std::fabs(v) < ay.step * 1e-6 ? "#888" : "#e4e4e4") + "\"/>\n";
    o += "<text x=\"" + fmt("%.1f", kLeft - 4) + "\" y=\"" + fmt("%.1f", y + 4) +
         "\" text-anchor=\"end\">" + tick_text(std::fabs(v) < ay.step * 1e-6 ? 0.0 : v, ay.step) +
         "</text>\n";
  }
  for (int i = 0; i <= kMaxTicks; ++i) {
    const double v = ax.lo + i * ax.step;
    if (!std::isfinite(v) || !(v <= ax.hi + ax.step * 1e-6)) break;
    const double xx = px(v);
    o += "<line x1=\"" + fmt("%.1f", xx) + "\" x2=\"" + fmt("%.1f", xx) + "\" y1=\"" +
         fmt("%.1f", kTop) + "\" y2=\"" + fmt("%.1f", kTop + ph) + "\" stroke=\"#e4e4e4\"/>\n";
    o += "<text x=\"" + fmt("%.1f", xx) + "\" y=\"" + fmt("%.1f", kTop + ph + 14) +
         "\" text-anchor=\"middle\">" + tick_text(v, ax.step) + "</text>\n";
  }
  o += "<rect x=\"" + fmt("%.1f", kLeft) + "\" y=\"" + fmt("%.1f", kTop) + "\" width=\"" +
       fmt("%.1f", pw) + "\" height=\"" + fmt("%.1f", ph) +
       "\" fill=\"none\" stroke=\"#444\"/>\n";
  o += "<text x=\"" + fmt("%.1f", kLeft + pw / 2) + "\" y=\"" + fmt("%.1f", kTop + ph + 30) +
       "\" text-anchor=\"middle\">" + report::html_escape(x_label) + "</text>\n";
  o += "<text transform=\"translate(14," + fmt("%.1f", kTop + ph / 2) +
       ") rotate(-90)\" text-anchor=\"middle\">" + report::html_escape(y_label) + "</text>\n";
  // Lines (broken where a value is missing) and dots.
  double legend_x = kLeft;  // next legend entry
  for (std::size_t k = 0; k < series.size(); ++k) {
    const char* col = kColours[k % (sizeof kColours / sizeof *kColours)];
    std::string d;
    bool pen = false;
    for (std::size_t i = 0; i < x.size() && i < series[k].y.size(); ++i) {
      const double v = series[k].y[i];
      if (!std::isfinite(v) || !std::isfinite(x[i])) {
        pen = false;
        continue;
      }
      d += (pen ? " L" : " M") + fmt("%.1f", px(x[i])) + "," + fmt("%.1f", py(v));
      pen = true;
      o += "<circle cx=\"" + fmt("%.1f", px(x[i])) + "\" cy=\"" + fmt("%.1f", py(v)) +
           "\" r=\"2\" fill=\"" + col + "\"/>\n";
    }
    if (!d.empty())
      o += "<path d=\"" + d.substr(1) + "\" fill=\"none\" stroke=\"" + col +
           "\" stroke-width=\"1.5\"" + (series[k].dashed ? " stroke-dasharray=\"5,3\"" : "") +
           "/>\n";
    // Legend below the axis title, side by side.
    const double lx = legend_x, ly = kH - 10;
    legend_x += 30.0 + 6.5 * double(series[k].name.size());
    o += "<line x1=\"" + fmt("%.1f", lx) + "\" x2=\"" + fmt("%.1f", lx + 16) + "\" y1=\"" +
         fmt("%.1f", ly - 4) + "\" y2=\"" + fmt("%.1f", ly - 4) + "\" stroke=\"" + col +
         "\" stroke-width=\"2\"/>\n";
    o += "<text x=\"" + fmt("%.1f", lx + 20) + "\" y=\"" + fmt("%.1f", ly) + "\">" +
         report::html_escape(series[k].name) + "</text>\n";
  }
  // Points without any value: crosses on the x axis, and their legend entry.
  bool any_missing = false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    bool missing = true;
    for (const Series& s : series)
      if (i < s.y.size() && std::isfinite(s.y[i])) missing = false;
    if (!missing || !std::isfinite(x[i])) continue;
    any_missing = true;
    const double cx = px(x[i]), cy = kTop + ph;
    o += "<path d=\"M" + fmt("%.1f", cx - 4) + "," + fmt("%.1f", cy - 4) + " L" +
         fmt("%.1f", cx + 4) + "," + fmt("%.1f", cy + 4) + " M" + fmt("%.1f", cx - 4) + "," +
         fmt("%.1f", cy + 4) + " L" + fmt("%.1f", cx + 4) + "," + fmt("%.1f", cy - 4) +
         "\" stroke=\"#888\" stroke-width=\"1.5\"/>\n";
  }
  if (any_missing) {
    const double lx = legend_x, ly = kH - 10;
    o += "<path d=\"M" + fmt("%.1f", lx + 4) + "," + fmt("%.1f", ly - 8) + " L" +
         fmt("%.1f", lx + 12) + "," + fmt("%.1f", ly) + " M" + fmt("%.1f", lx + 4) + "," +
         fmt("%.1f", ly) + " L" + fmt("%.1f", lx + 12) + "," + fmt("%.1f", ly - 8) +
         "\" stroke=\"#888\" stroke-width=\"1.5\"/>\n";
    o += "<text x=\"" + fmt("%.1f", lx + 20) + "\" y=\"" + fmt("%.1f", ly) + "\">stopped</text>\n";
  }
  o += "</svg>\n";
  return o;
}

}  // namespace study
