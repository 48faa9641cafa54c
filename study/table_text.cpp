// What the study tables share: numbers as the shortest text that reads back,
// quoted CSV fields, and the film coefficients in the tables' frame.
#include <charconv>
#include <cmath>

#include "study/study.hpp"

namespace zelbaros::study {

// number_text: the shortest round-trip text of a double, for the study tables.
std::string number_text(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;  // 64 characters hold any double
  return std::string(buf, end);
}

// csv_field, csv_quoted: a text field of the studies' CSV tables, quoted,
// inner quotes doubled, line ends as blanks; csv_quoted also drops trailing
// blanks (the fixed-width texts of a case), csv_field keeps them (paths).
std::string csv_field(const std::string& s) {
  std::string q = "\"";
  for (char ch : s) {
    if (ch == '"') q += "\"\"";
    else if (ch == '\n' || ch == '\r') q += ' ';
    else q += ch;
  }
  return q + "\"";
}

std::string csv_quoted(const std::string& s) {
  std::string q = csv_field(s);
  q.pop_back();  // the closing quote
  while (q.size() > 1 && q.back() == ' ') q.pop_back();
  return q + "\"";
}

// attitude_deg: the attitude as the tables give it.
double attitude_deg(double GAM_deg) {
  double a = std::fmod(GAM_deg, 360.0) + 0.0;  // fmod(-360, 360) is -0
  if (a < 0.0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;  // -1e-17 + 360 rounds to 360
}

}  // namespace zelbaros::study
