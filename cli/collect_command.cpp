// collect_command: `zelbaros collect JOBDIR`: the parts of a sweep or batch on a
// cluster merged into the tables and summary of the same study run locally.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.hpp"
#include "cluster/cluster.hpp"
#include "study/study.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

namespace {

constexpr const char* kHelp =
    "Usage: zelbaros collect JOBDIR\n"
    "\n"
    "Puts together the parts that the array tasks of a job directory wrote\n"
    "(zelbaros sweep|batch ... --slurm JOBDIR). A sweep's tables are written into\n"
    "the case directory's WYN/ exactly as the local sweep writes them\n"
    "(NAZWA.sweep.csv, .sweep.json, .sweep.html); a batch's summary is printed as\n"
    "the local batch prints it. When a task has no part (not run yet, still\n"
    "running, killed, or failed) nothing is written: its points or cases are\n"
    "listed with the command that runs those tasks again.\n"
    "\n"
    "Options:\n"
    "  -h, --help    this text\n"
    "\n"
    "Exit status: 2 tasks missing, failed or damaged (or, once complete, some\n"
    "points or cases stopped, as the local run); 1 not a job directory, a damaged\n"
    "manifest, a case directory that is not the job's, a refused case or a table\n"
    "that could not be written; 0 otherwise; 64 command line not understood.\n"
    "See docs/cluster.md.\n";

constexpr Option kOptions[] = {{"help", 'h', false}};

// What a missing task held, for the list: "speeds 1000, 1250" or the cases.
std::string held(const cluster::Manifest& m, std::size_t task) {
  const cluster::Share s = cluster::task_share(m, task);
  std::string t = m.kind == "sweep" ? "speeds" : "cases";
  for (std::size_t i = s.first; i < s.last; ++i) {
    t += i == s.first ? " " : ", ";
    t += m.kind == "sweep" ? study::speed_label(m.speeds[i]) : "'" + m.given[i] + "'";
  }
  return t;
}

// Why the case directory of a sweep's manifest is not the one the job was
// made from: it must exist and its DAN/AANAZWA name the case `NAZWA`.
std::string case_problem(const std::filesystem::path& dir, const std::string& NAZWA) {
  std::error_code ec;
  if (!dir.is_absolute()) return "'" + dir.string() + "' is not an absolute path";
  if (!std::filesystem::is_directory(dir, ec))
    return "the case directory '" + dir.string() + "' does not exist";
  const zelbaros::ReadResult there = zelbaros::read_case(dir);
  if (there.data.NAZWA != NAZWA)
    return "the DAN/AANAZWA of '" + dir.string() + "' does not name the case " + NAZWA +
           " that the job was made from";
  return {};
}

}  // namespace

int collect_command(const std::vector<std::string>& args) {
  constexpr const char* kName = "collect";
  Parsed p;
  if (const int status = parse_command(kName, args, kOptions, kHelp, p); status >= 0)
    return status;
  if (p.positional.size() != 1 || p.positional[0].empty())
    return usage_error(kName, "give one job directory (JOBDIR)");
  std::error_code ec;
  const std::filesystem::path jobdir =
      std::filesystem::absolute(p.positional[0], ec).lexically_normal();
  cluster::Manifest m;
  if (std::string e = cluster::read_manifest(jobdir, m); !e.empty()) {
    std::fprintf(stderr, "zelbaros collect: %s\n", e.c_str());
    return 1;
  }

  // 1. A sweep's case as the tasks read it, and the directory it came from:
  // the only place collect writes.
  zelbaros::ReadResult in;
  if (m.kind == "sweep") {
    in = zelbaros::read_case(cluster::snapshot_dir(jobdir));
    if (in.status != zelbaros::ReadStatus::Read) {
      std::fprintf(stderr, "zelbaros collect: the case copied into %s is refused:\n%s\n",
                   jobdir.c_str(), in.refusal.c_str());
      return 1;
    }
    if (std::string e = case_problem(m.case_dir, in.data.NAZWA); !e.empty()) {
      std::fprintf(stderr, "zelbaros collect: %s: field 'case': %s: nothing was written\n",
                   cluster::manifest_file(jobdir).c_str(), e.c_str());
      return 1;
    }
  }

  // 2. The parts; nothing is written while any is missing.
  const cluster::Collected c = cluster::collect(jobdir, m, in.data.supports.size());
  if (!c.missing.empty()) {
    std::fprintf(stderr, "zelbaros collect: %zu of %zu tasks have no usable part:\n",
                 c.missing.size(), m.tasks());
    for (std::size_t k = 0; k < c.missing.size(); ++k)
      std::fprintf(stderr, "  task %zu (%s): %s\n", c.missing[k], held(m, c.missing[k]).c_str(),
                   c.why[k].c_str());
    std::fprintf(stderr, "nothing was written; run them again with:\n  zelbaros %s --tasks %s --submit %s\n",
                 m.kind.c_str(), cluster::array_text(c.missing).c_str(),
                 cluster::shell_quoted(jobdir.string()).c_str());
    return zelbaros::exit_status(zelbaros::Status::Stopped);
  }

  char work[64];
  std::snprintf(work, sizeof work, "%.2f s of work in %zu tasks", c.task_seconds, m.tasks());

  // 3. A batch: its summary as the local batch prints it.
  if (m.kind == "batch") return zelbaros::exit_status(print_batch_summary(m.given, c.cases, work));

  // 4. A sweep: the tables of the local run.
  const zelbaros::CaseDirectoryLock lock(m.case_dir);
  if (lock.in_use()) {
    std::fprintf(stderr,
                 "zelbaros collect: the case directory '%s' is in use by another run of "
                 "zelbaros: nothing was written\n",
                 m.case_dir.c_str());
    return 1;
  }
  // WYN/ is made when missing, as the local sweep makes it; nothing else is.
  const std::filesystem::path wyn = m.case_dir / "WYN";
  if (::mkdir(wyn.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "zelbaros collect: cannot make %s: %s: nothing was written\n", wyn.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return finish_sweep(kName, wyn, in.data, c.points, work);
}

}  // namespace zelbaros::cli
