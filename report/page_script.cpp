// page_script: a page's script elements: the result data as JSON text that no
// text of the case can close, and the page's script, the figure kit
// (report/figure_kit.js) then the page's own (report/page.js, ...), in one
// function scope. The scripts themselves are files that the build compiles in.
#include "report/page.hpp"

namespace zelbaros::report {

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
