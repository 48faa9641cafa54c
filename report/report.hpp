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

// ---------------------------------------------------------------------------
// A run as JSON: the one serialiser of the pieces of a RunResult. The result
// file, the sweep JSON (study/) and the parts of a job directory (cluster/)
// are made of these pieces. Enums are written by their names; numbers are the
// run's doubles, a non-finite one as the writer of the whole spells it (null
// and a note in the result file, null in the sweep JSON, text in a part:
// spell_non_finite).

// {"name": "zelbaros", "version": ...}
nlohmann::ordered_json program_json();

// How much of a run's outcome to write.
enum class OutcomeDetail {
  Full,   // the result file's: status, exit_status, search, and the stop with the
          // map of the bearing search it came in ("search") and the Newton advice
  Brief,  // a point of a study: status, exit_status, and the stop's kind, support, message
};
// The outcome: {"status": status_name, "exit_status": ..., ["search": ...,]
// "stop": null when finished, else {"kind": stop_kind_name, "support", "message", ...}}.
nlohmann::ordered_json outcome_json(const zelbaros::RunResult& r, OutcomeDetail detail);

// A bearing after the final pass (support numbered from 1): position, load,
// residual, the film coefficients (as .GAB gives them and as a bearing
// element's K and C), the characteristics and the pressure fields, under the
// names of docs/results-json.md.
nlohmann::ordered_json bearing_json(int support, const zelbaros::BearingResult& b);
// A bearing's heat balance (BearingResult::thermal) as bearing_json writes
// it: an object of the temperatures, viscosity and flows, or null.
nlohmann::ordered_json thermal_json(const std::optional<zelbaros::BearingThermal>& t);

// {"sweeps": ..., "node_updates": ..., "evaluations": ...}
nlohmann::ordered_json counters_json(const zelbaros::Counters& c);

// The name of a search ("standard", "newton"), and each enum's value back
// from its name (status_name, stop_kind_name, search_name): false for a name
// no value has.
const char* search_name(zelbaros::Search s);
[[nodiscard]] bool status_named(std::string_view name, zelbaros::Status& out);
[[nodiscard]] bool stop_kind_named(std::string_view name, zelbaros::StopKind& out);
[[nodiscard]] bool search_named(std::string_view name, zelbaros::Search& out);

// Replaces every number of `j` that is not finite by its text: "nan", "-nan",
// "inf" or "-inf" (the sign kept), so that a reader gets back every double.
void spell_non_finite(nlohmann::ordered_json& j);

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
[[nodiscard]] std::string write_report_files(const std::filesystem::path& stem,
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
