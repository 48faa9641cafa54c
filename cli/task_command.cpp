// task_command: `zelbaros sweep|batch --task I JOBDIR` runs one array task here;
// `--tasks LIST JOBDIR` runs those tasks here, or with --submit submits them again.
#include <cstdio>
#include <cstdlib>

#include "cli/cli.hpp"
#include "cluster/cluster.hpp"

namespace zelbaros::cli {

// Returns a usage error, 1 when the manifest cannot be read or any task fails, 0 when every task
// wrote its part, or submit's status with --submit.
int task_command(std::string_view kind, const Parsed& p) {
  // Exactly one positional argument, the job directory, and it may not be empty.
  if (p.positional.size() != 1 || p.positional[0].empty())
    return usage_error(kind, "--task and --tasks take one job directory (JOBDIR)");
  unsigned jobs = 0;
  if (p.has("jobs"))
    if (std::string e = jobs_problem(p.value("jobs"), jobs); !e.empty()) return usage_error(kind, e);
  std::error_code ec;
  const std::filesystem::path jobdir =
      std::filesystem::absolute(p.positional[0], ec).lexically_normal();
  cluster::Manifest m;
  if (std::string e = cluster::read_manifest(jobdir, m); !e.empty()) {
    std::fprintf(stderr, "zelbaros %s: %s\n", std::string(kind).c_str(), e.c_str());
    return 1;
  }
  // A sweep's job directory given to batch, or the reverse, is refused with the command to use
  // instead.
  if (m.kind != kind)
    return usage_error(kind, "the job directory holds a " + m.kind + ", not a " + std::string(kind) +
                                 ": use zelbaros " + m.kind);
  std::vector<std::size_t> tasks;
  const std::string list = p.has("task") ? p.value("task") : p.value("tasks");
  // parse_task_list checks every task number against the manifest's task count.
  if (std::string e = cluster::parse_task_list(list, m.tasks(), tasks); !e.empty())
    return usage_error(kind, e);
  // "all" or "1,4" parse as lists but are refused with --task, which names a single task.
  if (p.has("task") && tasks.size() != 1)
    return usage_error(kind, "--task takes one task number (for several use --tasks)");
  if (p.has("submit")) {
    std::fflush(stdout);
    return cluster::submit(jobdir, m, tasks);
  }
  int status = 0;
  // Every task is run even after one fails; a single failure makes the status 1. Standard output
  // is flushed after each task so that its lines come out in task order.
  for (std::size_t t : tasks) {
    if (cluster::run_task(jobdir, m, t, jobs, directory_problem) != 0) status = 1;
    std::fflush(stdout);
  }
  return status;
}

}  // namespace zelbaros::cli
