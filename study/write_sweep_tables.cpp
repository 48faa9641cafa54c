// write_sweep_tables: the sweep's table, JSON and page, replaced together.
#include "output/output.hpp"
#include "study/study.hpp"

namespace study {

std::string write_sweep_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                               const std::vector<SweepPoint>& points) {
  output::remove_stale(wyn);
  output::File csv, json, html;
  output::File* files[] = {&csv, &json, &html};
  const char* ext[] = {".sweep.csv", ".sweep.json", ".sweep.html"};
  for (int i = 0; i < 3; ++i)
    if (!files[i]->open(wyn / (data.NAZWA + ext[i])))
      return "cannot write " + files[i]->target().string() + ": " + files[i]->error();
  csv.write(sweep_csv(data, points));
  json.write(sweep_json(data, points));
  html.write(sweep_html(data, points));
  if (output::commit_together({&csv, &json, &html})) return {};
  for (output::File* f : files)
    if (!f->ok()) return "cannot write " + f->target().string() + ": " + f->error();
  return "cannot write the tables";
}

}  // namespace study
