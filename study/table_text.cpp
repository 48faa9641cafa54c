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

// coefficients: the film coefficients of .GAB (and the support structure of .GAF) in the
// frame of rotordynamic bearing elements; the attitude as the tables give it.
//
// .GAB (BearingResult::K, B) gives GAM11, GAM12, GAM21, GAM22 and BETA11 ...
// BETA22 as derivatives of the film force on the journal, (FX, FY), in the
// rotor's frame (x horizontal, y vertical upward, the journal centre measured
// from the bearing centre): GAM11 = dFX/dx, GAM12 = dFX/dy, GAM21 = dFY/dx,
// GAM22 = dFY/dy, and BETA the same per unit journal velocity. A bearing
// element writes the same force as F = -K x - C xdot, so each coefficient is
// the negative of its .GAB entry, in the same place: kxy = -GAM12.
namespace {

// The negative of v, a zero without a sign (0 - v: -v for any other value).
double neg(double v) { return 0.0 - v; }

}  // namespace

Coefficients coefficients(const zelbaros::BearingResult& b) {
  Coefficients c;
  c.kxx = neg(b.K[0]);
  c.kxy = neg(b.K[1]);
  c.kyx = neg(b.K[2]);
  c.kyy = neg(b.K[3]);
  c.cxx = neg(b.B[0]);
  c.cxy = neg(b.B[1]);
  c.cyx = neg(b.B[2]);
  c.cyy = neg(b.B[3]);
  return c;
}

Coefficients housing_coefficients(const zelbaros::Support& s) {
  const std::array<double, 8>& g = s.GAF;
  return {neg(g[0]), neg(g[1]), neg(g[2]), neg(g[3]), neg(g[4]), neg(g[5]), neg(g[6]), neg(g[7])};
}

double attitude_deg(double GAM_deg) {
  double a = std::fmod(GAM_deg, 360.0) + 0.0;  // fmod(-360, 360) is -0
  if (a < 0.0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;  // -1e-17 + 360 rounds to 360
}

}  // namespace zelbaros::study
