// Refusal of bad input data, in the system's message style.
#include <cstdio>
#include <string>
#include <utility>

#include "textio/textio.hpp"

namespace zelbaros::textio {

void refuse(const Input& in, std::string_view what, std::string_view value) {
  // The decimal-comma number overrides `what` and `value`, and its own line is reported rather
  // than the last line consumed.
  if (const Input::DecimalComma& c = in.decimal_comma(); c.line != 0)
    throw Refused{"BLEDNA WARTOSC '" + c.text + "' PRZY ODCZYCIE - " + in.where(c.line), in.path(),
                  c.line};
  std::string m = "BLEDNE DANE: ";
  m.append(what);
  m.append(" = ");
  m.append(value);
  m.append(" - ");
  m.append(in.where());
  throw Refused{std::move(m), in.path(), in.line()};
}

void refuse(const Input& in, std::string_view what, int value) {
  refuse(in, what, std::to_string(value));
}

// %.10G keeps ten significant digits, drops trailing zeros and switches to exponent form for small
// or large magnitudes: 1.5e-7 shows as "1.5E-07" and 0.25 as "0.25". Forty characters are ample
// for any double in this form.
std::string shown(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10G", value);
  return buf;
}

void refuse(const Input& in, std::string_view what, double value) { refuse(in, what, shown(value)); }

}  // namespace zelbaros::textio
