// svg_chart: a small line chart as inline SVG (axes with round ticks, a legend, gaps at NaN),
// and the journal-centre locus of a bearing in its bore.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "report/report.hpp"
#include "study/study.hpp"

namespace zelbaros::study {

namespace {

constexpr double kW = 520, kH = 300;                     // whole chart [px]
constexpr double kLeft = 78, kRight = 26, kTop = 30, kBottom = 64;  // margins
constexpr int kMaxTicks = 40;  // an axis never has more, whatever the data
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                    "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};
// Line styles of the series in turn (solid, dashed, dotted, dash-dot).
constexpr const char* kDashes[] = {"", "7,3", "2,2.5", "9,3,2,3"};


// A line of text of the charts and the box it takes (11 px type, `em`
// pixels per character, anchored at its start or its end on the baseline y).
struct TextBox {
  double x, y;
  bool start;
  std::string text;
  double em;
  double left() const { return start ? x : x - width(); }
  double width() const { return em * static_cast<double>(text.size()); }
  bool overlaps(const TextBox& o) const {
    return left() < o.left() + o.width() + 3 && o.left() < left() + width() + 3 &&
           y - 10 < o.y + 3 && o.y - 10 < y + 3;
  }
};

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

// Series k's marker at (x, y): circle, square, triangle, diamond in turn,
// filled and hollow alternately (a hollow one shows a filled one beneath).
std::string marker(std::size_t k, double x, double y, const char* col) {
  const std::string paint = k % 2 == 0 ? std::string("fill=\"") + col + "\" stroke=\"none\""
                                       : std::string("fill=\"#fff\" stroke=\"") + col +
                                             "\" stroke-width=\"1.3\"";
  const std::string X = fmt("%.1f", x), Y = fmt("%.1f", y);
  switch (k % 4) {
    case 0: return "<circle cx=\"" + X + "\" cy=\"" + Y + "\" r=\"2.6\" " + paint + "/>\n";
    case 1:
      return "<rect x=\"" + fmt("%.1f", x - 3.2) + "\" y=\"" + fmt("%.1f", y - 3.2) +
             "\" width=\"6.4\" height=\"6.4\" " + paint + "/>\n";
    case 2:
      return "<path d=\"M" + X + "," + fmt("%.1f", y - 3.5) + " l3.2,6 h-6.4 z\" " + paint + "/>\n";
    default:
      return "<path d=\"M" + X + "," + fmt("%.1f", y - 4.2) + " l4.2,4.2 l-4.2,4.2 l-4.2,-4.2 z\" " +
             paint + "/>\n";
  }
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

// The opening of a chart: the svg element, its title and the title shown.
std::string svg_head(const std::string& title) {
  std::string o = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fmt("%.0f", kW) +
                  "\" height=\"" + fmt("%.0f", kH) + "\" viewBox=\"0 0 " + fmt("%.0f", kW) + " " +
                  fmt("%.0f", kH) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  o += "<title>" + report::html_escape(title) + "</title>\n";
  o += "<text x=\"" + fmt("%.1f", kLeft) + "\" y=\"16\" font-size=\"13\" font-weight=\"bold\">" +
       report::html_escape(title) + "</text>\n";
  return o;
}

}  // namespace

std::string svg_chart(const std::string& title, const std::string& x_label,
                      const std::string& y_label, const std::vector<double>& x,
                      const std::vector<Series>& series, const std::vector<Reference>& refs) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double xlo = kInf, xhi = -kInf, ylo = kInf, yhi = -kInf;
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
  for (const Reference& r : refs)
    if (std::isfinite(r.y)) {
      ylo = std::fmin(ylo, r.y);
      yhi = std::fmax(yhi, r.y);
    }
  if (!std::isfinite(xlo)) xlo = xhi = 0.0;
  if (!std::isfinite(ylo)) ylo = yhi = 0.0;
  const Axis ax = axis_of(xlo, xhi), ay = axis_of(ylo, yhi);
  const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
  // Halves first: a span of finite values may itself overflow (the halving is exact).
  const double xs = ax.hi * 0.5 - ax.lo * 0.5, ys = ay.hi * 0.5 - ay.lo * 0.5;
  auto px = [&](double v) { return xs > 0.0 ? kLeft + (v * 0.5 - ax.lo * 0.5) / xs * pw : kLeft + pw / 2; };
  auto py = [&](double v) { return ys > 0.0 ? kTop + (ay.hi * 0.5 - v * 0.5) / ys * ph : kTop + ph / 2; };

  std::string o = svg_head(title);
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
  // Points without any value (stopped): a shaded band across the chart.
  std::vector<bool> missing(x.size(), true);
  for (std::size_t i = 0; i < x.size(); ++i)
    for (const Series& sr : series)
      if (i < sr.y.size() && std::isfinite(sr.y[i])) missing[i] = false;
  const double band = std::fmax(4.0, std::fmin(14.0, pw / (2.0 * double(x.size() + 1))));
  for (std::size_t i = 0; i < x.size(); ++i)
    if (missing[i] && std::isfinite(x[i]))
      o += "<rect class=\"stopped\" x=\"" + fmt("%.1f", px(x[i]) - band / 2) + "\" y=\"" +
           fmt("%.1f", kTop) + "\" width=\"" + fmt("%.1f", band) + "\" height=\"" + fmt("%.1f", ph) +
           "\" fill=\"#f3c6c6\" opacity=\"0.6\"><title>stopped at " + number_text(x[i]) +
           " rev/min</title></rect>\n";
  // Reference levels: grey, long dashes, named at the right end.
  double legend_x = kLeft;  // next legend entry
  for (const Reference& r : refs) {
    if (!std::isfinite(r.y)) continue;
    o += "<line x1=\"" + fmt("%.1f", kLeft) + "\" x2=\"" + fmt("%.1f", kLeft + pw) + "\" y1=\"" +
         fmt("%.1f", py(r.y)) + "\" y2=\"" + fmt("%.1f", py(r.y)) +
         "\" stroke=\"#555\" stroke-width=\"1.5\" stroke-dasharray=\"12,4\"/>\n";
    o += "<text x=\"" + fmt("%.1f", kLeft + pw - 4) + "\" y=\"" + fmt("%.1f", py(r.y) - 4) +
         "\" text-anchor=\"end\" fill=\"#555\">" + report::html_escape(r.name) + "</text>\n";
  }
  // Lines (broken where a value is missing) and markers.
  for (std::size_t k = 0; k < series.size(); ++k) {
    const char* col = kColours[k % (sizeof kColours / sizeof *kColours)];
    const char* dash = kDashes[k % (sizeof kDashes / sizeof *kDashes)];
    std::string marks;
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
      marks += marker(k, px(x[i]), py(v), col);
    }
    if (!d.empty())
      o += "<path d=\"" + d.substr(1) + "\" fill=\"none\" stroke=\"" + col +
           "\" stroke-width=\"1.5\"" + (*dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") +
           "/>\n";
    o += marks;
    // Legend below the axis title, side by side: line style and marker.
    const double lx = legend_x, ly = kH - 10;
    legend_x += 40.0 + 6.5 * double(series[k].name.size());
    o += "<line x1=\"" + fmt("%.1f", lx) + "\" x2=\"" + fmt("%.1f", lx + 26) + "\" y1=\"" +
         fmt("%.1f", ly - 4) + "\" y2=\"" + fmt("%.1f", ly - 4) + "\" stroke=\"" + col +
         "\" stroke-width=\"2\"" + (*dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") +
         "/>\n" + marker(k, lx + 13, ly - 4, col);
    o += "<text x=\"" + fmt("%.1f", lx + 30) + "\" y=\"" + fmt("%.1f", ly) + "\">" +
         report::html_escape(series[k].name) + "</text>\n";
  }
  // Points without any value: crosses on the x axis, and their legend entry.
  bool any_missing = false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!missing[i] || !std::isfinite(x[i])) continue;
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


std::string svg_locus(const std::string& title, const std::vector<double>& speeds,
                      const std::vector<double>& x, const std::vector<double>& y) {
  // The bore at a scale that shows EPS up to 1 (further if a point lies beyond).
  double emax = 1.0;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (std::isfinite(x[i]) && std::isfinite(y[i])) emax = std::fmax(emax, std::hypot(x[i], y[i]));
  const double cx = kW / 2, cy = kTop + (kH - kTop - 24) / 2, rad = (kH - kTop - 34) / 2;
  const double k = rad / emax;
  auto X = [&](double v) { return fmt("%.1f", cx + k * v); };
  auto Y = [&](double v) { return fmt("%.1f", cy - k * v); };
  std::string o = svg_head(title);
  o += "<line x1=\"" + fmt("%.1f", cx - rad - 8) + "\" x2=\"" + fmt("%.1f", cx + rad + 8) + "\" y1=\"" +
       fmt("%.1f", cy) + "\" y2=\"" + fmt("%.1f", cy) + "\" stroke=\"#e4e4e4\"/>\n";
  o += "<line x1=\"" + fmt("%.1f", cx) + "\" x2=\"" + fmt("%.1f", cx) + "\" y1=\"" +
       fmt("%.1f", cy - rad - 8) + "\" y2=\"" + fmt("%.1f", cy + rad + 8) + "\" stroke=\"#e4e4e4\"/>\n";
  for (double e : {0.25, 0.5, 0.75, 1.0}) {
    o += "<circle cx=\"" + fmt("%.1f", cx) + "\" cy=\"" + fmt("%.1f", cy) + "\" r=\"" +
         fmt("%.1f", k * e) + "\" fill=\"none\" stroke=\"" + (e == 1.0 ? "#444" : "#ddd") +
         "\"" + (e == 1.0 ? " stroke-width=\"1.5\"" : "") + "/>\n";
    o += "<text x=\"" + fmt("%.1f", cx - k * e * 0.7071 - 2) + "\" y=\"" +
         fmt("%.1f", cy - k * e * 0.7071 - 2) + "\" text-anchor=\"end\" fill=\"#777\">" +
         fmt("%g", e) + "</text>\n";
  }
  o += "<text x=\"" + fmt("%.1f", cx + 4) + "\" y=\"" + fmt("%.1f", cy - rad - 10) + "\">y/C</text>\n";
  // The locus, broken at a missing point; each point with its speed on hover.
  std::string d;
  bool pen = false;
  std::size_t first = x.size(), last = x.size();
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
      pen = false;
      continue;
    }
    if (first == x.size()) first = i;
    last = i;
    d += (pen ? " L" : " M") + X(x[i]) + "," + Y(y[i]);
    pen = true;
  }
  if (!d.empty())
    o += "<path d=\"" + d.substr(1) + "\" fill=\"none\" stroke=\"" + kColours[0] +
         "\" stroke-width=\"1.5\"/>\n";
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
    o += "<circle cx=\"" + X(x[i]) + "\" cy=\"" + Y(y[i]) + "\" r=\"2.6\" fill=\"" + kColours[0] +
         "\"><title>" + number_text(speeds[i]) + " rev/min: x/C = " + fmt("%.4g", x[i]) +
         ", y/C = " + fmt("%.4g", y[i]) + "</title></circle>\n";
  }
  // The first and the last speed beside their points, kept apart from each
  // other and from the x/C label (which moves off the axis when they sit there).
  std::vector<TextBox> labels;
  for (std::size_t i : {first, last}) {
    if (i >= x.size() || (i == last && first == last)) continue;
    const bool right = x[i] >= 0;
    TextBox b{cx + k * x[i] + (right ? 7 : -7), cy - k * y[i] + 4, right,
              number_text(speeds[i]) + " rev/min", 7.2};
    if (!labels.empty() && b.overlaps(labels[0]))
      b.y = labels[0].y + (b.y >= labels[0].y ? 13 : -13);
    labels.push_back(b);
  }
  TextBox axis{cx + rad + 10, cy + 4, true, "x/C", 7.2};
  for (double dy : {0.0, -10.0, 12.0, -22.0, 24.0}) {
    axis.y = cy + 4 + dy;
    if (std::none_of(labels.begin(), labels.end(), [&](const TextBox& l) { return l.overlaps(axis); }))
      break;
  }
  o += "<text x=\"" + fmt("%.1f", axis.x) + "\" y=\"" + fmt("%.1f", axis.y) + "\">x/C</text>\n";
  for (const TextBox& b : labels)
    o += "<text x=\"" + fmt("%.1f", b.x) + "\" y=\"" + fmt("%.1f", b.y) + "\" text-anchor=\"" +
         (b.start ? "start" : "end") +
         "\" font-weight=\"bold\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\">" +
         b.text + "</text>\n";
  o += "<text x=\"" + fmt("%.1f", kLeft) + "\" y=\"" + fmt("%.1f", kH - 10) +
       "\">journal centre over speed; circles: equal eccentricity ratio</text>\n";
  o += "</svg>\n";
  return o;
}

}  // namespace zelbaros::study
