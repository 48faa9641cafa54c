// write_report_files: the result file and the page of a run, beside the reports.
#include <string>
#include <utility>

#include "zelbaros/output.hpp"
#include "report/report.hpp"

namespace zelbaros::report {

std::string write_report_files(const std::filesystem::path& stem,
                               const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                               const std::string& notice, const std::string& dynamics) {
  // Both file names are the stem with a suffix appended, so a stem "case" gives case.json and
  // case.html side by side.
  const std::filesystem::path json = stem.string() + ".json", html = stem.string() + ".html";
  nlohmann::ordered_json j = results_json(data, r, notice);
  // The dynamics text is parsed as JSON, and nlohmann throws on text that does not parse. The
  // notes are taken out and put back so that they stay the last key of the ordered object.
  if (!dynamics.empty()) {
    nlohmann::ordered_json notes = std::move(j["notes"]);
    j.erase("notes");
    j["dynamics"] = nlohmann::ordered_json::parse(dynamics);
    j["notes"] = std::move(notes);
  }
  // The dump uses error_handler_t::replace, so invalid UTF-8 in any string, such as remarks, is
  // replaced instead of making the dump throw.
  const std::string text =
      j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Both or neither: the page holds the same JSON text.
  return output::write_together(
      {{json, text}, {html, results_html(data, r, notice, text, !dynamics.empty())}});
}

void add_report_files(zelbaros::ReportOptions& options, DynamicsText dynamics) {
  options.keep_fields = true;
  // notice is copied into the closure here, so a later change to options.notice is not seen by
  // runs that are written afterwards.
  options.written = [notice = options.notice, dynamics = std::move(dynamics)](
                        const std::filesystem::path& stem, const zelbaros::CaseData& data,
                        const zelbaros::RunResult& r) {
    // Dynamics are computed only for a finished run when a function was given. Otherwise the text
    // is empty, the result file gets no dynamics key and the page gets no modes section.
    const std::string text = r.status == zelbaros::Status::Finished && dynamics
                                 ? dynamics(data, r)
                                 : std::string();
    return write_report_files(stem, data, r, notice, text);
  };
}

}  // namespace zelbaros::report
