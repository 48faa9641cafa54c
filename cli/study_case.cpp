// study_case: the start shared by the studies of one case over speed (sweep,
// dynamics): their speeds and threads, and the case read under its lock.
#include <cstdio>
#include <optional>

#include "cli/cli.hpp"
#include "study/study.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

// Returns -1 when the options are usable, with `speeds` and `jobs` filled in; any other value is
// an exit status for the caller to return at once, which is why callers test `status >= 0`.
int speed_options(std::string_view command, const Parsed& p, std::vector<double>& speeds,
                  unsigned& jobs) {
  if (!p.positional.empty())
    return usage_error(command, "unexpected argument '" + p.positional[0] + "'");
  if (!p.has("speed")) return usage_error(command, "the speeds are missing (--speed)");
  if (std::string e = study::parse_speeds(p.value("speed"), speeds); !e.empty())
    return usage_error(command, e);
  // 0 stands for no --jobs given; sweep_command then uses the available cores in its place.
  jobs = 0;
  if (p.has("jobs"))
    if (std::string e = jobs_problem(p.value("jobs"), jobs); !e.empty())
      return usage_error(command, e);
  return -1;
}

// Returns -1 with the lock held in `lock` and the case in `in`; otherwise a Refused exit status
// after a message on standard error.
int read_study_case(std::string_view command, const std::string& dir,
                    std::optional<zelbaros::CaseDirectoryLock>& lock, zelbaros::ReadResult& in) {
  const std::string name(command);
  if (!usable_directory(command, dir)) return zelbaros::exit_status(zelbaros::Status::Refused);
  // The lock is taken before anything is read, so that a directory held by another run is refused
  // untouched; the caller keeps the lock in `lock` for the rest of its study.
  lock.emplace(dir);
  if (lock->in_use()) {
    std::fprintf(stderr,
                 "zelbaros %s: the case directory '%s' is in use by another run of zelbaros: "
                 "nothing was read or written\n",
                 name.c_str(), dir.c_str());
    return zelbaros::exit_status(zelbaros::Status::Refused);
  }
  in = zelbaros::read_case(dir);
  if (in.status != zelbaros::ReadStatus::Read) {
    std::fprintf(stderr, "zelbaros %s: the case in '%s' is refused:\n%s", name.c_str(), dir.c_str(),
                 in.refusal.c_str());
    // The refusal text is printed as it comes; a final newline is added only when the text lacks
    // one.
    if (!in.refusal.empty() && in.refusal.back() != '\n') std::fputc('\n', stderr);
    return zelbaros::exit_status(zelbaros::Status::Refused);
  }
  return -1;
}

}  // namespace zelbaros::cli
