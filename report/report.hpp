// report: the result file for machines (WYN/NAZWA.json) and the page for eyes
// (WYN/NAZWA.html) of one run, formed from the case as read and its result.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zelbaros/zelbaros.hpp"

namespace zelbaros::report {

// Version of the layout of the result file; docs/results-json.md and
// docs/results.schema.json describe this version.
constexpr int kSchemaVersion = 2;

// The result file as a JSON value: the case, the outcome, every pass, the
// nodes, the reactions and each bearing with its pressure fields. Numbers are
// the run's doubles; a value that is not finite is null, with a note under
// "notes" naming where it was and what it was.
nlohmann::ordered_json results_json(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                            const std::string& notice);

// Replaces every number of `j` that is not finite by null and lists each as
// {"at": JSON pointer, "value": "nan" | "inf" | "-inf"} in `notes`.
void null_non_finite(nlohmann::ordered_json& j, nlohmann::ordered_json& notes, const std::string& at = "");

// The page: one self-contained HTML file: the case, the outcome and the
// tables, and the result data `json` (the text of the result file) from which
// the page's own script draws the figures as inline SVG.
// With `with_dynamics` the page also shows the damped modes of the data's
// "dynamics" object.
std::string results_html(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                         const std::string& notice, std::string_view json,
                         bool with_dynamics = false);

// Text made safe for HTML content and attribute values: & < > " ' escaped;
// bytes outside printable ASCII other than tab and line feed become '?', so
// that no case text can break the page's encoding.
std::string html_escape(std::string_view s);

// A number for the page as printf's %.<digits>g writes it ("-" for a value
// that is not finite).
std::string num(double v, int digits = 4);

// Writes `stem`.json and `stem`.html (stem: the case directory's WYN/NAZWA);
// `dynamics`, when not empty, is the JSON text of the object added to both as
// "dynamics" (before "notes"). Returns an empty string, or the message naming
// the file that could not be written.
std::string write_report_files(const std::filesystem::path& stem,
                               const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                               const std::string& notice, const std::string& dynamics = {});

// Asks `options` (ReportOptions::written) for these two files of its run,
// with its notice, and for the pressure fields the page draws; `dynamics`,
// when given, makes the text of their "dynamics" object after a run that
// finished (empty text adds nothing). Files that cannot be written refuse
// the run (write_reports says why).
using DynamicsText = std::function<std::string(const zelbaros::CaseData&, const zelbaros::RunResult&)>;
void add_report_files(zelbaros::ReportOptions& options, DynamicsText dynamics = {});

}  // namespace zelbaros::report
