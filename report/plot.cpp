// plot: scales, ticks, axes and the figure frame shared by every figure of the page.
#include "report/plot.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "report/report.hpp"

namespace report {

// Bad input is mended first. Non-finite bounds become [0, 1], reversed bounds are swapped, and
// equal bounds are widened by 10% of |lo|, or by 1 at zero. So the span is always positive before
// log10.
std::vector<double> nice_ticks(double& lo, double& hi, int target) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0.0, hi = 1.0;
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) {
    const double d = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
  }
  // The raw step is span/target (a target below 1 counts as 1). mag is the power of ten not above
  // it, and the step is the smallest of 1, 2, 2.5, 5, 10 × mag that is not below it. For example,
  // 0..7.3 with target 5 gives raw 1.46 and step 2. hi widens to 8, giving ticks 0, 2, 4, 6, 8.
  const double raw = (hi - lo) / std::max(target, 1);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * mag >= raw) {
      step = m * mag;
      break;
    }
  lo = std::floor(lo / step) * step;
  hi = std::ceil(hi / step) * step;
  std::vector<double> t;
  // Rounding absorbs floating error in (hi−lo)/step, so the last tick is neither lost nor doubled.
  const int n = static_cast<int>(std::lround((hi - lo) / step));
  for (int i = 0; i <= n; ++i) {
    double v = lo + i * step;
    // Snaps a value left tiny by repeated addition to exactly 0, which num prints as "0".
    if (std::fabs(v) < step * 1e-9) v = 0.0;
    t.push_back(v);
  }
  return t;
}

// Works on copies, so the caller's bounds stay put, and keeps only ticks within [lo, hi] give or
// take 1e-9 of the span. For example, 0.3..7.3 yields 2, 4, 6.
std::vector<double> ticks_within(double lo, double hi, int target) {
  double a = lo, b = hi;
  std::vector<double> all = nice_ticks(a, b, target), t;
  const double eps = (hi - lo) * 1e-9;
  for (double v : all)
    if (v >= lo - eps && v <= hi + eps) t.push_back(v);
  return t;
}

void put_px(std::string& out, double v) {
  // Tenths of a pixel as an integer: no locale, no floating-point printing.
  long long t = std::isfinite(v) ? std::llround(v * 10.0) : 0;
  // The sign is written here so that t/10 and t%10 below are never negative.
  if (t < 0) {
    out.push_back('-');
    t = -t;
  }
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, t / 10);
  out.append(buf, r.ptr);
  if (t % 10 != 0) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + t % 10));
  }
}

std::string px(double v) {
  std::string s;
  put_px(s, v);
  return s;
}

std::string axes(const Scale& x, const Scale& y, const std::vector<double>& xt,
                 const std::vector<double>& yt, std::string_view xtitle, std::string_view ytitle) {
  std::string s = "<g class=\"axes\">";
  // min and max let either scale run either way, such as a y scale with p0 at the bottom.
  const double xl = std::min(x.p0, x.p1), xr = std::max(x.p0, x.p1);
  const double yt_ = std::min(y.p0, y.p1), yb = std::max(y.p0, y.p1);
  for (double v : xt) {
    const std::string X = px(x(v));
    s += "<line class=\"grid\" x1=\"" + X + "\" y1=\"" + px(yt_) + "\" x2=\"" + X + "\" y2=\"" +
         px(yb) + "\"/>";
    // X labels sit 14px below the frame; y labels sit 5px left of it, lowered 4px to centre them
    // on the line.
    s += "<text class=\"tick\" x=\"" + X + "\" y=\"" + px(yb + 14) +
         "\" text-anchor=\"middle\">" + num(v, 6) + "</text>";
  }
  for (double v : yt) {
    const std::string Y = px(y(v));
    s += "<line class=\"grid\" x1=\"" + px(xl) + "\" y1=\"" + Y + "\" x2=\"" + px(xr) + "\" y2=\"" +
         Y + "\"/>";
    s += "<text class=\"tick\" x=\"" + px(xl - 5) + "\" y=\"" + px(y(v) + 4) +
         "\" text-anchor=\"end\">" + num(v, 6) + "</text>";
  }
  s += "<rect class=\"frame\" x=\"" + px(xl) + "\" y=\"" + px(yt_) + "\" width=\"" +
       px(xr - xl) + "\" height=\"" + px(yb - yt_) + "\"/>";
  // The x title is 32px below the frame. The y title is rotated −90° about a point 52px left of
  // it. Both are inserted unescaped.
  s += "<text class=\"title\" x=\"" + px((xl + xr) / 2) + "\" y=\"" + px(yb + 32) +
       "\" text-anchor=\"middle\">" + std::string(xtitle) + "</text>";
  s += "<text class=\"title\" transform=\"translate(" + px(xl - 52) + "," + px((yt_ + yb) / 2) +
       ") rotate(-90)\" text-anchor=\"middle\">" + std::string(ytitle) + "</text>";
  return s + "</g>";
}

std::string figure(std::string_view id, int width, int height, const std::string& body,
                   std::string_view title, std::string_view caption) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string f;
  f.reserve(body.size() + caption.size() + 400);
  f += "<figure class=\"fig\" id=\"";
  f += id;
  // The viewBox equals width and height, so one user unit is one pixel at natural size, while the
  // style sheet scales the svg to the column width. id, title and caption go in unescaped.
  f += "\"><svg class=\"plot\" viewBox=\"0 0 " + w + " " + h + "\" width=\"" + w +
       "\" height=\"" + h +
       "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"";
  f += title;
  f += "\">";
  f += body;
  f += "</svg><figcaption><b>";
  // The title is used twice: as the aria-label and as the bold head of the caption, followed by ".
  // ".
  f += title;
  f += ".</b> ";
  f += caption;
  f += "</figcaption></figure>\n";
  return f;
}

const char* series_colour(std::size_t n) {
  static constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                             "#ff7f0e", "#8c564b", "#e377c2", "#17becf",
                                             "#7f7f7f"};
  // Nine colours cycle, so series 9 gets the same colour as series 0.
  return kColours[n % 9];
}

namespace {

// Stops of a perceptually ordered scale (dark blue, blue, teal, green, yellow).
constexpr double kStops[][3] = {
    {68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}};

// Built at compile time: 256 entries of "#rrggbb" plus a terminating zero, each linearly
// interpolated between two neighbouring stops. f = n/255·4 picks the segment. n = 255 gives f = 4,
// which is put into segment 3 with u = 1, so the last entry is the last stop exactly. Channels
// round by adding 0.5.
struct HeatTable {
  char hex[256][8];
  constexpr HeatTable() : hex{} {
    const char* digits = "0123456789abcdef";
    for (int n = 0; n < 256; ++n) {
      const double f = n / 255.0 * 4.0;
      const int i = f >= 4.0 ? 3 : static_cast<int>(f);
      const double u = f - i;
      hex[n][0] = '#';
      for (int k = 0; k < 3; ++k) {
        const double c = kStops[i][k] + (kStops[i + 1][k] - kStops[i][k]) * u;
        const int v = static_cast<int>(c + 0.5);
        hex[n][1 + 2 * k] = digits[v / 16];
        hex[n][2 + 2 * k] = digits[v % 16];
      }
      hex[n][7] = 0;
    }
  }
};

constexpr HeatTable kHeat{};

}  // namespace

std::string_view heat_colour(double t) {
  // !(t >= 0) catches NaN as well as negatives and maps both to 0.
  if (!(t >= 0.0)) t = 0.0;
  if (t > 1.0) t = 1.0;
  // The index rounds t·255, so t = 0.5 gives entry 128. The view points into the static table and
  // stays valid.
  return {kHeat.hex[static_cast<int>(t * 255.0 + 0.5)], 7};
}

}  // namespace report
