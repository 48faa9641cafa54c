// plot: the small SVG toolkit of the page's figures: linear scales, tick
// values, axes with labels, the figure frame with its caption.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

// A linear map from data [d0, d1] to pixels [p0, p1].
struct Scale {
  double d0 = 0.0, d1 = 1.0, p0 = 0.0, p1 = 1.0;
  double operator()(double v) const {
    return d1 == d0 ? (p0 + p1) / 2.0 : p0 + (v - d0) / (d1 - d0) * (p1 - p0);
  }
};

// Round tick values covering [lo, hi] (about `target` of them); lo and hi are
// widened to the outer ticks.
std::vector<double> nice_ticks(double& lo, double& hi, int target);

// Round tick values inside [lo, hi] (about `target` of them); lo and hi stay.
std::vector<double> ticks_within(double lo, double hi, int target);

// A pixel coordinate for an SVG attribute (one decimal); put_px appends it.
std::string px(double v);
void put_px(std::string& out, double v);

// Axes of a plot area: the frame, grid lines and tick labels at `xt` and
// `yt`, and the axis titles (already escaped).
std::string axes(const Scale& x, const Scale& y, const std::vector<double>& xt,
                 const std::vector<double>& yt, std::string_view xtitle, std::string_view ytitle);

// A figure: the svg element (width x height, drawn content `body`), its
// title (also the figure's accessible label) and the caption text that
// follows it (both already escaped).
std::string figure(std::string_view id, int width, int height, const std::string& body,
                   std::string_view title, std::string_view caption);

// Colour of the n-th series (support), 0-based.
const char* series_colour(std::size_t n);

// Colour of t in [0, 1] on the pressure scale (dark blue to yellow), as
// "#rrggbb" (256 steps).
std::string_view heat_colour(double t);

}  // namespace report
