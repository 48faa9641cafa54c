// write_report_files: the result file and the page of a run, beside the reports.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "report/report.hpp"

namespace report {

namespace {

// Writes `text` as the whole content of the file at `path`. Whatever stands
// under the name is removed and a new file made in its place, as for the
// reports: a link planted there is never written through, and a new file
// costs no forced flush (emptying an old one and rewriting it would).
bool put(const std::filesystem::path& path, const std::string& text) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace

std::string write_report_files(const std::filesystem::path& stem,
                               const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                               const std::string& notice, const std::string& dynamics) {
  const std::filesystem::path json = stem.string() + ".json", html = stem.string() + ".html";
  nlohmann::ordered_json j = results_json(data, r, notice);
  if (!dynamics.empty()) {
    nlohmann::ordered_json notes = std::move(j["notes"]);
    j.erase("notes");
    j["dynamics"] = nlohmann::ordered_json::parse(dynamics);
    j["notes"] = std::move(notes);
  }
  const std::string text = j.dump() + "\n";
  if (!put(json, text)) return "cannot write " + json.string();
  if (!put(html, results_html(data, r, notice, text, !dynamics.empty())))
    return "cannot write " + html.string();
  return {};
}

}  // namespace report
