// page: the parts of the HTML page of a run: its style, its script (which
// draws the figures from the embedded result data) and its tables.
#pragma once

#include <string>
#include <string_view>

#include "zelbaros/zelbaros.hpp"

namespace zelbaros::report {

std::string_view page_style();
// What every page's script draws with: figures, axes, numbers, hover titles,
// draw(id, f) and recordDrawn() (the drawn size of each figure and the script
// errors, as attributes of the DOM). The script of a run's page uses it.
std::string_view figure_kit();
std::string_view page_script();
// The result data inside a script element (id "results"): JSON text with
// every '<' written as \u003c, so that no text of the case can close the element.
std::string data_element(std::string_view json);
// A page's script element: the kit, then `page_part`, in one function scope.
std::string script_element(std::string_view page_part);

// The iteration map: every block's journal positions and reactions.
std::string pass_table(const zelbaros::RunResult& r);
// Reactions, journal positions, coefficients and characteristics (finished runs).
std::string results_tables(const zelbaros::CaseData& data, const zelbaros::RunResult& r);
// A stop's section of docs/messages.md (what the message means, what to
// change), as markdown and as HTML; empty when the guide has none.
std::string_view stop_help_markdown(zelbaros::StopKind kind);
std::string stop_help_html(zelbaros::StopKind kind);
// The subsection of an ending of the Newton steps under the section of the
// Newton search's stop, without its heading.
std::string_view newton_ending_markdown(zelbaros::NewtonEnding ending);
// The section of the stop's kind; after a stop of the Newton search, followed
// by the subsection of its ending under a heading of its own.
std::string stop_help_html(const zelbaros::Stop& stop);
// The evaluations of the bearing search in which the run stopped, as a table.
std::string search_table(const zelbaros::RunResult& r);

}  // namespace zelbaros::report
