// html_escape: a case text made safe for the page, in content and in attribute values.
#include <string>

#include "report/report.hpp"

namespace zelbaros::report {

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

}  // namespace zelbaros::report
