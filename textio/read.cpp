// The data reader: text reads of whole lines and free-format reads of data
// groups, refusing bad or missing data (textio::Refused).
//
// Free-format read (read_targets): fills the targets in order from the next
// unread line on, over as many lines as it needs; the rest of the line of the
// last value is ignored. It follows list-directed input:
//  - separators: blanks and tabs; a comma with any blanks or tabs around it;
//    a slash; the end of a line counts as a blank. Lines holding only blanks
//    are passed over like any other blanks.
//  - a value ends at a blank, tab, comma, slash or the end of the line, so in
//    "1,2/" the slash ends the read right after the 2.
//  - a null value (target left unchanged): a comma with nothing but blanks,
//    tabs and line ends since the previous comma, or since the start of the
//    read; and r* (r null values). A comma at the end of a line is only a
//    separator ("1,<eol>2" is 1, 2), and so is a comma that opens a line after
//    a line ending in a value ("1<eol>,2" is 1, 2); a line ending in a comma
//    followed by one opening with a comma holds a null between them.
//  - r*value: r copies of the value (r a positive integer). Copies beyond the
//    last target are ignored.
//  - a slash ends the read at once; targets not yet filled stay unchanged.
//  - integer target: optional sign and digits, within 32 bits. Real target:
//    optional sign, digits with or without a point, optional exponent
//    (E, e, D or d, optional sign, digits); a value beyond the double range is
//    refused, one below it reads as zero. Anything else, quoted texts
//    included, is refused with its text.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "textio/textio.hpp"

namespace zelbaros::textio {

namespace {

constexpr std::size_t kShown = 40;  // characters of a bad value shown in its report

[[noreturn]] void end_of_file(const Input& in) {
  throw Refused{"KONIEC ZBIORU PRZY ODCZYCIE - " + in.where(), in.path(), in.line()};
}

// The value as written, cut to 40 characters; control characters (a NUL byte,
// a carriage return) are shown as '?' so that the report stays one clean line.
// A number written with a decimal comma in the group being read is named
// instead: it split in two and moved the values after it.
[[noreturn]] void bad_value(const Input& in, std::string_view value, int line) {
  std::string v(value.substr(0, kShown));
  for (char& c : v)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  std::string m = "BLEDNA WARTOSC '";
  m += v;
  m += "' PRZY ODCZYCIE - ";
  m += in.where(line);
  throw Refused{std::move(m), in.path(), line};
}

[[noreturn]] void bad_value(const Input& in, std::string_view value) {
  const Input::DecimalComma& c = in.decimal_comma();
  if (c.line != 0) bad_value(in, c.text, c.line);
  bad_value(in, value, in.line());
}

bool blank(char c) { return c == ' ' || c == '\t'; }

bool ends_value(char c) { return blank(c) || c == ',' || c == '/'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits(std::string_view s, std::size_t p) {
  while (p < s.size() && digit(s[p])) ++p;
  return p;
}

// The blank-delimited word of l round the comma at l[p] when it reads as one
// number written with a decimal comma: digits, one comma, digits and an
// optional exponent ("0,018", "-1,5E5"); empty for anything else, such as a
// list of values ("1,2,3") or two reals ("2.1E11,0.3").
std::string_view decimal_comma_number(std::string_view l, std::size_t p) {
  std::size_t a = p, b = p + 1;
  while (a > 0 && !blank(l[a - 1]) && l[a - 1] != '/') --a;
  while (b < l.size() && !blank(l[b]) && l[b] != '/') ++b;
  const std::string_view word = l.substr(a, b - a);
  const std::size_t comma = p - a;
  std::size_t i = (word[0] == '+' || word[0] == '-') ? 1 : 0;
  const std::size_t int_end = digits(word, i);
  if (int_end == i || int_end != comma) return {};
  const std::size_t frac_end = digits(word, comma + 1);
  if (frac_end == comma + 1) return {};
  i = frac_end;
  if (i < word.size()) {
    if (word[i] != 'E' && word[i] != 'e' && word[i] != 'D' && word[i] != 'd') return {};
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    const std::size_t e = digits(word, i);
    if (e == i || e != word.size()) return {};
  }
  return word;
}

// "0,3" is two values; a decimal comma would read as a separator. For the
// case check: the comma at l[p] between two digits.
void note_decimal_comma(Input& in, std::string_view l, std::size_t p) {
  if (p > 0 && digit(l[p - 1]) && p + 1 < l.size() && digit(l[p + 1])) {
    std::string_view shown = decimal_comma_number(l, p);  // the whole number, when it is one
    if (shown.empty() || shown.size() > kShown) shown = l.substr(p - 1, 3);
    in.note("'" + std::string(shown) +
            "': a comma between two digits separates two values (a decimal point is '.')");
  }
}

// Values after the last one a data group reads are ignored; say so, for the
// case check, when what is left of the line (from l[p]) looks like data.
void note_leftover(Input& in, std::string_view l, std::size_t p) {
  if (p < l.size() && l[p] == ',') note_decimal_comma(in, l, p);
  while (p < l.size() && (blank(l[p]) || l[p] == ',')) ++p;
  if (p >= l.size() || l[p] == '/') return;
  std::string shown(l.substr(p, 40));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  in.note("more values on the line than are read; ignored: '" + shown + "'");
}

// [sign] digits, within 32 bits.
bool parse_int(std::string_view s, int& out) {
  std::size_t p = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  const std::size_t q = digits(s, p);
  if (q == p || q != s.size()) return false;
  if (s[0] == '+') s.remove_prefix(1);  // from_chars takes '-' only
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

// [sign] (digits [. [digits]] | . digits) [(E|e|D|d) [sign] digits]
bool parse_real(std::string_view s, double& out) {
  std::string t;  // sign dropped, exponent letter made 'e', for from_chars
  bool neg = false;
  std::size_t p = 0;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) neg = (s[p++] == '-');
  const std::size_t i0 = p;
  p = digits(s, p);
  const std::size_t int_digits = p - i0;
  std::size_t frac_digits = 0;
  if (p < s.size() && s[p] == '.') {
    const std::size_t f0 = ++p;
    p = digits(s, p);
    frac_digits = p - f0;
  }
  if (int_digits + frac_digits == 0) return false;
  t.assign(s.substr(i0, p - i0));
  long long exp = 0;  // saturated, only to tell overflow from underflow
  if (p < s.size()) {
    const char e = s[p];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    ++p;
    bool eneg = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) eneg = (s[p++] == '-');
    const std::size_t e0 = p;
    p = digits(s, p);
    if (p == e0 || p != s.size()) return false;
    // Saturated far beyond the digits any line can hold, so that no mantissa
    // can bring a saturated exponent back into range.
    for (std::size_t k = e0; k < p; ++k)
      exp = exp < 100000000000000LL ? exp * 10 + (s[k] - '0') : exp;
    if (eneg) exp = -exp;
    t += 'e';
    if (eneg) t += '-';
    t.append(s.substr(e0, p - e0));
  }
  double v = 0.0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ptr != t.data() + t.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Below the double range reads as zero, beyond it is refused. The value
    // is about 10^(power + exp), power being that of its first nonzero digit.
    const std::size_t stop = t.find('e') != std::string::npos ? t.find('e') : t.size();
    const std::size_t int_end = std::min(t.find('.'), stop);  // integer digits
    for (std::size_t k = 0; k < stop; ++k) {
      if (t[k] < '1' || t[k] > '9') continue;
      const long long power = k < int_end ? static_cast<long long>(int_end - k) - 1
                                          : -static_cast<long long>(k - int_end);
      if (power + exp >= 0) return false;
      break;
    }
    v = 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = neg ? -v : v;
  return true;
}

// Stores one value in a target.
void assign(const Input& in, const Target& t, std::string_view value, std::string_view token) {
  if (t.i != nullptr) {
    int v = 0;
    if (!parse_int(value, v)) bad_value(in, token);
    *t.i = v;
  } else {
    double v = 0.0;
    if (!parse_real(value, v)) bad_value(in, token);
    *t.d = v;
  }
}

// The end of the value that starts at p: the next blank, comma, slash or line
// end, reading over a quoted text as a whole (it is refused, but shown whole).
std::size_t value_end(std::string_view l, std::size_t p) {
  while (p < l.size() && !ends_value(l[p])) {
    const char q = l[p];
    if (q == '\'' || q == '"') {
      ++p;
      while (p < l.size()) {
        if (l[p] == q) {
          if (p + 1 < l.size() && l[p + 1] == q) {
            p += 2;
            continue;
          }
          break;
        }
        ++p;
      }
      if (p < l.size()) ++p;  // closing quote
      continue;
    }
    ++p;
  }
  return p;
}

}  // namespace

// Text read. In: the stream, the length n. Returns the next line cut or
// blank-padded to n characters; the line is consumed whole. Ends the run at
// the end of the file.
std::string read_text(Input& in, std::size_t n) {
  in.set_decimal_comma({});
  std::string_view l;
  if (!in.next_line(l)) end_of_file(in);
  std::string s(l.substr(0, n));
  s.resize(n, ' ');
  return s;
}

// Consumes k lines whose contents are not needed; refuses the end of
// the file.
void skip_lines(Input& in, int k) {
  in.set_decimal_comma({});
  std::string_view l;
  for (int i = 0; i < k; ++i)
    if (!in.next_line(l)) end_of_file(in);
}

// Free-format read. In: the stream. In/out: the targets, filled in order; a
// null value or a slash leaves a target as it was. Stops when the last target
// is filled (the rest of that line is ignored) or at a slash; refuses
// a bad value and the end of the file.
void read_targets(Input& in, std::span<const Target> targets) {
  const std::size_t n = targets.size();
  std::size_t next = 0;      // next target to fill
  bool after_value = false;  // a value (or r*) came since the last comma
  std::string_view l;
  in.set_decimal_comma({});
  if (n == 0) {  // an empty list still takes its line
    if (!in.next_line(l)) end_of_file(in);
    return;
  }
  while (next < n) {
    if (!in.next_line(l)) end_of_file(in);
    std::size_t p = 0;
    while (next < n) {
      while (p < l.size() && blank(l[p])) ++p;
      if (p >= l.size()) break;  // the line end is a blank: go on to the next line
      const char c = l[p];
      if (c == '/') return;
      if (c == ',') {
        note_decimal_comma(in, l, p);
        // A number with a decimal comma stands where a real is read; between
        // integers ("1,5" for two support nodes) the comma is a list's.
        if (in.decimal_comma().line == 0 && after_value && next > 0 &&
            targets[next - 1].d != nullptr && p > 0 && p + 1 < l.size() && digit(l[p - 1]) &&
            digit(l[p + 1]))
          if (const std::string_view w = decimal_comma_number(l, p); !w.empty())
            in.set_decimal_comma({in.line(), std::string(w.substr(0, kShown))});
        // A comma right after a value (blanks and line ends between) only
        // separates; otherwise there was nothing before it: a null value.
        if (!after_value) ++next;
        after_value = false;
        ++p;
        continue;
      }
      const std::size_t e = value_end(l, p);
      const std::string_view token = l.substr(p, e - p);
      p = e;
      after_value = true;
      // r*value or r*: a repeat count before the first star.
      const std::size_t star = token.find('*');
      const char first = token[0];
      if (star == std::string_view::npos || first == '\'' || first == '"') {
        assign(in, targets[next++], token, token);
        continue;
      }
      int r = 0;
      if (!parse_int(token.substr(0, star), r) || r <= 0 || !digit(token[0])) bad_value(in, token);
      const std::string_view value = token.substr(star + 1);
      const std::size_t copies = static_cast<std::size_t>(r);
      if (value.empty()) {  // r null values
        next = copies >= n - next ? n : next + copies;
        continue;
      }
      for (std::size_t k = 0; k < copies && next < n; ++k) assign(in, targets[next++], value, token);
    }
    if (next == n) note_leftover(in, l, p);
  }
}

}  // namespace zelbaros::textio
