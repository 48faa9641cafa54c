// page: the parts of the HTML page of a run: its style, its script (which
// draws the figures from the embedded result data) and its tables.
#pragma once

#include <string>
#include <string_view>

#include "zelbaros/zelbaros.hpp"

namespace report {

std::string_view page_style();
std::string_view page_script();

// The iteration map: every block's journal positions and reactions.
std::string pass_table(const zelbaros::RunResult& r);
// Reactions, journal positions, coefficients and characteristics (finished runs).
std::string results_tables(const zelbaros::CaseData& data, const zelbaros::RunResult& r);
// A stop's section of docs/messages.md (what the message means, what to
// change), as markdown and as HTML; empty when the guide has none.
std::string_view stop_help_markdown(zelbaros::StopKind kind);
std::string stop_help_html(zelbaros::StopKind kind);
// The evaluations of the bearing search in which the run stopped, as a table.
std::string search_table(const zelbaros::RunResult& r);

}  // namespace report
