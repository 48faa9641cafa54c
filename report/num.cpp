// num: numbers as the page shows them, the same on every machine (no locale).
#include <charconv>
#include <cmath>
#include <string>

#include "report/report.hpp"

namespace zelbaros::report {

std::string num(double v, int digits) {
  if (!std::isfinite(v)) return "-";
  if (v == 0.0) return "0";  // also -0
  // As printf's %.<digits>g: fixed unless the exponent is below -4 or not
  // below `digits`; trailing zeros dropped.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  return std::string(buf, r.ptr);
}

}  // namespace zelbaros::report
