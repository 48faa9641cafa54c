// write_report_files: the result file and the page of a run, beside the reports.
#include <cstdio>
#include <string>
#include <system_error>

#include "report/report.hpp"

namespace report {

namespace {

// Writes a new file at `path`. A file left there by an earlier run is removed
// first rather than truncated: rewriting a truncated file makes some file
// systems (ext4) flush it at once, which costs more than forming it.
bool put(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace

std::string write_report_files(const std::filesystem::path& stem,
                               const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                               const std::string& notice) {
  const std::filesystem::path json = stem.string() + ".json", html = stem.string() + ".html";
  if (!put(json, results_json(data, r, notice).dump() + "\n"))
    return "cannot write " + json.string();
  if (!put(html, results_html(data, r, notice))) return "cannot write " + html.string();
  return {};
}

}  // namespace report
