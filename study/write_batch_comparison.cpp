// write_batch_comparison: the batch's comparison as a table and a page, replaced together.
#include "zelbaros/output.hpp"
#include "study/study.hpp"

namespace zelbaros::study {

std::string write_batch_comparison(const std::filesystem::path& out,
                                   const std::vector<std::string>& given,
                                   const std::vector<BatchCase>& cases) {
  output::remove_stale(out);
  const std::string csv = batch_csv(given, cases), html = batch_html(given, cases);
  return output::write_together(
      {{out / "batch_comparison.csv", csv}, {out / "batch_comparison.html", html}});
}

}  // namespace zelbaros::study
