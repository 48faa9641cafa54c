// Renders the fields of a record: Iw, Fw.d, Ew.d and Aw / A.
//
// Numbers are rounded in two steps, both on decimal digit strings so that no
// binary arithmetic can round a second time behind our back:
//  1. The exact value of the double is turned into 16 significant decimal
//     digits by std::to_chars(scientific, 15). The standard requires that
//     conversion to be correctly rounded from the exact binary value (it is
//     specified as printf "%.15e" in the C locale, which glibc and libstdc++
//     compute exactly), i.e. it is what a conversion in enough extended
//     precision gives; an exact tie at the 17th digit goes to the even digit.
//     It is also locale-independent, unlike printf.
//  2. That 16-digit string is rounded at the last digit to be written by
//     adding one half unit of that digit to the magnitude: ties go away from
//     zero (F5.2 of 0.125 gives " 0.13"). A carry may add a digit in front
//     and is counted before the width is checked. Digits asked for beyond
//     the 16th are zeros.
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "textio/layout.hpp"

namespace zelbaros::textio::detail {

namespace {

constexpr int kSig = 16;  // significant digits kept from the exact double

// A finite double as 0.d1 d2 ... d16 x 10^X (d1 != 0 unless zero).
struct Decimal {
  bool neg = false;
  bool zero = true;
  char dig[kSig] = {};
  int X = 0;
};

Decimal to_decimal(double v) {
  Decimal r;
  r.neg = std::signbit(v);
  if (v == 0.0) {
    for (char& c : r.dig) c = '0';
    return r;
  }
  r.zero = false;
  // "d.ddddddddddddddde+XXX" needs at most 23 characters.
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v),
                                 std::chars_format::scientific, kSig - 1);
  assert(res.ec == std::errc());
  r.dig[0] = buf[0];
  for (int k = 1; k < kSig; ++k) r.dig[k] = buf[k + 1];  // skip the point
  int e = 0;
  const char* p = buf + kSig + 2;  // after "d." + 15 digits + 'e'
  const bool eneg = (*p == '-');
  for (++p; p < res.ptr; ++p) e = e * 10 + (*p - '0');
  r.X = (eneg ? -e : e) + 1;
  return r;
}

// The first n significant digits (n >= 0) rounded half away from zero at the
// n-th. A carry out of the first digit puts a "1" in front and raises X by one,
// so the result then has n + 1 digits.
std::string round_digits(const Decimal& v, int n, int& X) {
  std::string K(static_cast<std::size_t>(n), '0');
  for (int k = 0; k < n && k < kSig; ++k) K[k] = v.dig[k];
  X = v.X;
  if (n < kSig && v.dig[n] >= '5') {
    int k = n - 1;
    while (k >= 0 && K[k] == '9') K[k--] = '0';
    if (k >= 0) {
      ++K[k];
    } else {
      K.insert(K.begin(), '1');
      ++X;
    }
  }
  return K;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w < 0 ? 0 : w), '*'); }

// Right-justifies s in w columns, or asterisks when it is longer.
std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// NaN / Inf / -Inf at the left end of the field, or asterisks.
std::string nonfinite(double v, int w) {
  std::string s = std::signbit(v) ? "-" : "";
  s += std::isnan(v) ? "NaN" : "Inf";
  if (static_cast<int>(s.size()) > w) return stars(w);
  return s + std::string(static_cast<std::size_t>(w) - s.size(), ' ');
}

// A magnitude below 1 in w columns with d decimals: "0" before the point only
// when the field is wider than sign + point + d.
std::string below_one(bool neg, const std::string& frac, int w) {
  const int need = (neg ? 1 : 0) + 1 + static_cast<int>(frac.size());
  std::string s = neg ? "-" : "";
  if (w > need) s += '0';
  s += '.';
  s += frac;
  return right(s, w);
}

}  // namespace

std::string format_int(int value, int w) {
  const long long v = value;  // |INT_MIN| does not fit in int
  std::string s = std::to_string(v < 0 ? -v : v);
  if (v < 0) s.insert(s.begin(), '-');
  return right(s, w);
}

std::string format_fixed(double value, int w, int d) {
  if (!std::isfinite(value)) return nonfinite(value, w);
  const std::string zeros(static_cast<std::size_t>(d), '0');
  const Decimal v = to_decimal(value);
  if (v.zero) return below_one(false, zeros, w);
  // More integer digits than columns cannot fit, whatever the rounding; this
  // also keeps the digit string short for huge magnitudes.
  if (v.X > w) return stars(w);
  const int n = v.X + d;  // significant digits down to the last decimal
  if (n < 0) return below_one(false, zeros, w);  // below half a unit: zero
  int X = 0;
  const std::string K = round_digits(v, n, X);
  if (K.empty()) return below_one(false, zeros, w);  // rounded to zero, sign dropped
  // K holds X + d digits: X integer digits (none when X <= 0), then d decimals.
  if (X <= 0) return below_one(v.neg, std::string(static_cast<std::size_t>(-X), '0') + K, w);
  std::string s = v.neg ? "-" : "";
  s.append(K, 0, static_cast<std::size_t>(X));
  s += '.';
  s.append(K, static_cast<std::size_t>(X));
  return right(s, w);
}

std::string format_exp(double value, int w, int d) {
  if (!std::isfinite(value)) return nonfinite(value, w);
  const int fw = w - 4;  // columns of the fraction; the exponent takes 4
  const Decimal v = to_decimal(value);
  std::string K;
  int X = 0;
  if (v.zero) {
    K.assign(static_cast<std::size_t>(d), '0');
  } else {
    K = round_digits(v, d, X);
    K.resize(static_cast<std::size_t>(d));  // after a carry: 1000... one digit too many
  }
  const bool neg = v.neg && !v.zero;
  if ((neg ? 1 : 0) + 1 + d > fw) return stars(w);
  const int a = std::abs(X);
  if (a > 999) return stars(w);
  std::string s = below_one(neg, K, fw);
  char e[5];
  if (a <= 99) {
    e[0] = 'E';
    e[1] = X < 0 ? '-' : '+';
    e[2] = static_cast<char>('0' + a / 10);
    e[3] = static_cast<char>('0' + a % 10);
  } else {
    e[0] = X < 0 ? '-' : '+';
    e[1] = static_cast<char>('0' + a / 100);
    e[2] = static_cast<char>('0' + a / 10 % 10);
    e[3] = static_cast<char>('0' + a % 10);
  }
  s.append(e, 4);
  return s;
}

std::string format_chars(std::string_view value, int w) {
  if (w < 0) return std::string(value);
  const auto n = static_cast<std::size_t>(w);
  if (value.size() >= n) return std::string(value.substr(0, n));
  return std::string(n - value.size(), ' ') + std::string(value);
}

}  // namespace zelbaros::textio::detail
