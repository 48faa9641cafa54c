// study_files: the names of a study's files (with the tag that keeps studies
// of one case apart) and which earlier files a study replaces.
#include <system_error>

#include "study/study.hpp"

namespace zelbaros::study {

namespace {
// Upper bound on a tag's length, checked by tag_problem.
constexpr std::size_t kMaxTag = 64;
}

// Gives an empty string when the tag can be used, otherwise a message on the first rule it breaks;
// an empty tag is refused here, though study_stem takes one.
std::string tag_problem(const std::string& tag) {
  if (tag.empty() || tag.size() > kMaxTag)
    return "--tag '" + tag + "' is not 1 to " + std::to_string(kMaxTag) + " characters";
  for (char ch : tag) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
    if (!ok)
      return "--tag '" + tag + "' may hold only letters, digits, '-' and '_' (it becomes part "
             "of the files' names)";
  }
  // Checked after the character loop, so a tag such as "-a!" is reported for its bad character,
  // not its leading dash.
  if (tag.front() == '-') return "--tag '" + tag + "' may not begin with '-'";
  return {};
}

std::filesystem::path study_stem(const std::filesystem::path& wyn, const std::string& NAZWA,
                                 const std::string& tag) {
  // With NAZWA "case" and tag "t1" the stem is wyn/case.t1; with no tag it is wyn/case.
  return wyn / (tag.empty() ? NAZWA : NAZWA + "." + tag);
}

std::vector<std::filesystem::path> existing_files(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> found;
  for (const std::filesystem::path& p : paths) {
    std::error_code ec;
    // Any error goes into ec and just leaves the path out, so directories and missing paths are
    // never listed.
    if (std::filesystem::is_regular_file(p, ec)) found.push_back(p);
  }
  return found;
}

std::string replaced_text(const std::vector<std::filesystem::path>& files) {
  std::string s;
  // Puts ", " between entries; an empty list gives an empty string.
  for (const std::filesystem::path& p : files) s += (s.empty() ? "" : ", ") + p.string();
  return s;
}

}  // namespace zelbaros::study
