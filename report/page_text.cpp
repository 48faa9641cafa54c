// What a page holds as text: case texts escaped, numbers the same on every
// machine, and the script elements with the result data.
#include <charconv>
#include <cmath>
#include <string>

#include "report/page.hpp"
#include "report/report.hpp"

namespace zelbaros::report {

// html_escape: a case text made safe for the page, in content and in attribute values.
std::string html_escape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const unsigned char u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if ((u < 0x20 && ch != '\t' && ch != '\n') || u > 0x7e) out.push_back('?');
        else out.push_back(ch);
    }
  }
  return out;
}

// num: numbers as the page shows them, the same on every machine (no locale).
std::string num(double v, int digits) {
  if (!std::isfinite(v)) return "-";
  if (v == 0.0) return "0";  // also -0
  // As printf's %.<digits>g: fixed unless the exponent is below -4 or not
  // below `digits`; trailing zeros dropped.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  return std::string(buf, r.ptr);
}

// page_script: a page's script elements: the result data as JSON text that no
// text of the case can close, and the page's script, the figure kit
// (report/figure_kit.js) then the page's own (report/page.js, ...), in one
// function scope. The scripts themselves are files that the build compiles in.
std::string data_element(std::string_view json) {
  std::string h = "<script type=\"application/json\" id=\"results\">";
  std::size_t from = 0;
  for (std::size_t p = json.find('<'); p != std::string_view::npos; p = json.find('<', from)) {
    h.append(json.substr(from, p - from));
    h += "\\u003c";
    from = p + 1;
  }
  h.append(json.substr(from));
  h += "</script>\n";
  return h;
}

std::string script_element(std::string_view page_part) {
  std::string s = "<script>(function () {";
  s += figure_kit();
  s += page_part;
  s += "})();\n</script>\n";
  return s;
}

}  // namespace zelbaros::report
