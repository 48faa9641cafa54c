// write_dynamics_tables: the dynamics study's tables, JSON and page, replaced together.
#include "zelbaros/output.hpp"
#include "study/study.hpp"

namespace zelbaros::study {

std::string write_dynamics_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                                  const DynamicsOptions& options, const DynamicsStudy& study) {
  // remove_stale runs on the output directory before any text is built or written.
  output::remove_stale(wyn);
  // Every file shares this stem: the case name NAZWA inside wyn, so a case named ABC gives
  // wyn/ABC.dynamics.csv and so on.
  const std::filesystem::path stem = wyn / data.NAZWA;
  // The JSON is built first because the page is made from the JSON text, not from the study.
  const std::string json = dynamics_json(data, options, study);
  const std::string csv = dynamics_csv(study), html = dynamics_html(data, json);
  const output::Text csv_file{stem.string() + ".dynamics.csv", csv},
      json_file{stem.string() + ".dynamics.json", json},
      html_file{stem.string() + ".dynamics.html", html};
  // With no unbalances only the three dynamics files are written; otherwise .unbalance.csv joins
  // the same write_together call, so all four are replaced as one set and its returned string is
  // passed back.
  if (options.unbalances.empty()) return output::write_together({csv_file, json_file, html_file});
  const std::string unbalance = unbalance_csv(study);
  return output::write_together(
      {csv_file, json_file, html_file, {stem.string() + ".unbalance.csv", unbalance}});
}

}  // namespace zelbaros::study
