// write_sweep_tables: the sweep's table, JSON and page, replaced together.
#include "zelbaros/output.hpp"
#include "study/study.hpp"

namespace zelbaros::study {

std::string write_sweep_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                               const std::vector<SweepPoint>& points) {
  // remove_stale runs on the output directory before the texts are built.
  output::remove_stale(wyn);
  // All three texts are complete before any file is written.
  const std::string csv = sweep_csv(data, points), json = sweep_json(data, points),
                    html = sweep_html(data, points);
  // Files are NAZWA plus .sweep.csv, .sweep.json and .sweep.html in wyn, replaced together through
  // one write_together call whose returned string is passed back.
  return output::write_together({{wyn / (data.NAZWA + ".sweep.csv"), csv},
                                 {wyn / (data.NAZWA + ".sweep.json"), json},
                                 {wyn / (data.NAZWA + ".sweep.html"), html}});
}

}  // namespace zelbaros::study
