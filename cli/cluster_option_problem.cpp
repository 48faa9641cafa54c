// cluster_option_problem: the cluster options of sweep and batch that do not go together.
#include "cli/cli.hpp"

namespace zelbaros::cli {

// Checks the combinations in a fixed order and returns only the first clash found; an empty result
// lets the command go on with its local run or cluster path.
std::string cluster_option_problem(const Parsed& p) {
  const bool task = p.has("task"), tasks = p.has("tasks"), slurm = p.has("slurm");
  if (task && tasks) return "--task and --tasks cannot be used together";
  if ((task || tasks) && slurm)
    return "--slurm writes a new job directory; --task and --tasks run tasks of an existing one";
  if (task && p.has("submit"))
    return "--task runs one task here; to submit tasks again use --tasks LIST --submit";
  if (!slurm && !tasks && p.has("submit")) return "--submit needs --slurm JOBDIR or --tasks LIST";
  for (const char* o : {"chunk", "sbatch"})
    if (!slurm && p.has(o)) return std::string("--") + o + " needs --slurm JOBDIR";
  // Only jobs and submit may come with --task or --tasks, e.g. "--tasks 3 --speed 1000" is refused
  // on --speed, because the job directory already holds the work.
  if (task || tasks)
    for (const auto& [name, value] : p.options)
      if (name != "task" && name != "tasks" && name != "jobs" && name != "submit")
        return "--" + name + " cannot be used with --task or --tasks: the job directory holds the work";
  return {};
}

}  // namespace zelbaros::cli
