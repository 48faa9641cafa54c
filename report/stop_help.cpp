// stop_help: what a stop means and what to change, for the page of a stopped
// run: the stop's section of docs/messages.md (compiled into the program, so
// that the guide and the page read one text), turned into HTML; after a stop
// of the Newton search also the subsection of how its Newton steps ended.
#include <string>
#include <string_view>

#include "report/messages_md.hpp"
#include "report/page.hpp"
#include "report/report.hpp"

namespace zelbaros::report {

namespace {

// The start of the heading of each stop's section in docs/messages.md.
std::string_view heading(zelbaros::StopKind kind) {
  using K = zelbaros::StopKind;
  switch (kind) {
    case K::PassLimit: return "### `ITERG > ITERGM`";
    case K::AttitudeLimit: return "### `ITG.GT.ITGMAX`";
    case K::EccentricityLimit: return "### `ISO.GT.ISOM`";
    case K::ZeroFilmForce: return "### `ZEROWA SILA FILMU`";
    case K::PressureSolver: return "### `IP=IMAX--SOR`";
    case K::PerturbationSolver: return "### `IP=IMAX -- SOR1`";
    case K::ZeroPivot: return "### `ZERO NA GLOWNEJ PRZEKATNEJ";
    case K::OutOfMemory: return "### `BRAK PAMIECI - OBLICZENIA PRZERWANO`";
    case K::Internal: return "### `BLAD WEWNETRZNY`";
    case K::NewtonNoConvergence: return "### `BRAK ZBIEZNOSCI METODY NEWTONA`";
    case K::NotFinite: return "### `WYNIKI NIE SA LICZBAMI SKONCZONYMI`";
    case K::DataRefused: return "### A value outside its range";
    case K::ThermalBalance: return "### The heat balance of a bearing";
    case K::None: break;
  }
  return {};
}

// Our own text: & < > escaped, every other byte (UTF-8 included) kept.
void put_text(std::string& h, std::string_view s) {
  for (char c : s) {
    if (c == '&') h += "&amp;";
    else if (c == '<') h += "&lt;";
    else if (c == '>') h += "&gt;";
    else h += c;
  }
}

// One line of running text: `code`, **bold**, [text](link) as its text.
void put_inline(std::string& h, std::string_view s) {
  bool bold = false;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '`') {
      const std::size_t e = s.find('`', i + 1);
      if (e != std::string_view::npos) {
        h += "<code>";
        put_text(h, s.substr(i + 1, e - i - 1));
        h += "</code>";
        i = e + 1;
        continue;
      }
    }
    if (s.compare(i, 2, "**") == 0) {
      h += bold ? "</b>" : "<b>";
      bold = !bold;
      i += 2;
      continue;
    }
    if (s[i] == '[') {
      const std::size_t close = s.find("](", i);
      const std::size_t end = close == std::string_view::npos ? close : s.find(')', close);
      if (end != std::string_view::npos) {
        put_inline(h, s.substr(i + 1, close - i - 1));
        i = end + 1;
        continue;
      }
    }
    put_text(h, s.substr(i, 1));
    ++i;
  }
  if (bold) h += "</b>";
}

// The heading line of the guide that starts with `head` (at the start of a
// line), whole; empty when there is none.
std::string_view heading_line(std::string_view head) {
  if (head.empty()) return {};
  std::size_t at = 0;
  for (;;) {
    at = kMessagesMd.find(head, at);
    if (at == std::string_view::npos) return {};
    if (at == 0 || kMessagesMd[at - 1] == '\n') break;
    ++at;
  }
  const std::size_t end = kMessagesMd.find('\n', at);
  if (end == std::string_view::npos) return {};
  return kMessagesMd.substr(at, end - at);
}

// The text under a heading line of the guide, up to the next heading.
std::string_view section_after(std::string_view line) {
  if (line.empty()) return {};
  const std::size_t body = static_cast<std::size_t>(line.data() - kMessagesMd.data()) + line.size();
  std::size_t end = kMessagesMd.find("\n#", body);
  if (end == std::string_view::npos) end = kMessagesMd.size();
  return kMessagesMd.substr(body + 1, end - body - 1);
}

// The start of the heading of an ending's subsection: its name.
std::string ending_heading(zelbaros::NewtonEnding ending) {
  return std::string("#### `") + zelbaros::newton_ending_name(ending) + "`";
}

// The markdown of the guide's sections: paragraphs, fenced blocks and lists
// whose items continue on indented lines.
std::string markdown_html(std::string_view md) {
  if (md.empty()) return {};
  std::string h, para;
  bool in_list = false, in_item = false, fenced = false;
  auto flush = [&] {
    if (para.empty()) return;
    if (!in_item) h += "<p>";
    put_inline(h, para);
    if (!in_item) h += "</p>";
    para.clear();
  };
  auto close_item = [&] {
    flush();
    if (in_item) h += "</li>";
    in_item = false;
  };
  auto close_list = [&] {
    close_item();
    if (in_list) h += "</ul>";
    in_list = false;
  };
  std::size_t from = 0;
  while (from < md.size()) {
    std::size_t nl = md.find('\n', from);
    if (nl == std::string_view::npos) nl = md.size();
    const std::string_view line = md.substr(from, nl - from);
    from = nl + 1;
    if (line.starts_with("```")) {
      if (!fenced) {
        close_list();
        h += "<pre>";
      } else {
        while (h.size() > 5 && h.back() == '\n') h.pop_back();
        h += "</pre>";
      }
      fenced = !fenced;
      continue;
    }
    if (fenced) {
      put_text(h, line);
      h += '\n';
      continue;
    }
    if (line.find_first_not_of(' ') == std::string_view::npos) {
      if (in_list) close_item();
      else flush();
      continue;
    }
    if (line.starts_with("- ")) {
      close_item();
      if (!in_list) h += "<ul>";
      in_list = in_item = true;
      h += "<li>";
      para = line.substr(2);
      continue;
    }
    if (in_list && !line.starts_with("  ")) close_list();
    const std::size_t lead = line.find_first_not_of(' ');
    if (!para.empty()) para += ' ';
    para += line.substr(lead);
  }
  if (fenced) h += "</pre>";
  close_list();
  flush();
  return h;
}

}  // namespace

std::string_view stop_help_markdown(zelbaros::StopKind kind) {
  return section_after(heading_line(heading(kind)));
}

std::string_view newton_ending_markdown(zelbaros::NewtonEnding ending) {
  return section_after(heading_line(ending_heading(ending)));
}

std::string stop_help_html(zelbaros::StopKind kind) { return markdown_html(stop_help_markdown(kind)); }

std::string stop_help_html(const zelbaros::Stop& stop) {
  std::string h = stop_help_html(stop.kind);
  if (stop.kind != zelbaros::StopKind::NewtonNoConvergence || h.empty()) return h;
  const std::string_view line = heading_line(ending_heading(stop.newton.ending));
  if (line.empty()) return h;
  h += "\n<h3>How the Newton steps from the start ended: ";
  put_inline(h, line.substr(line.find('`')));
  h += "</h3>\n" + markdown_html(section_after(line));
  return h;
}

}  // namespace zelbaros::report
