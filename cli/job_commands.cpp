// The cluster side of sweep and batch: --slurm writes a job directory, --task
// runs one array task here, and the cluster options that do not go together.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>

#include "cli/cli.hpp"
#include "cluster/cluster.hpp"
#include "study/study.hpp"

namespace zelbaros::cli {

// write_job: `--slurm JOBDIR [--chunk K] [--sbatch EXTRA] [--submit]`: a study written as a job directory.
namespace {

// The program that runs now, by its absolute path: the tasks call it.
std::filesystem::path this_executable() {
  // read_symlink of /proc/self/exe gives the path of the running binary on Linux; on any failure
  // the empty path is returned, and write_job refuses with a message rather than writing a script
  // without a program to call.
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

std::string new_id() {
  std::random_device rd;
  char buf[17];
  // Two 32-bit draws, each printed as at most eight hex digits, make an id of up to 16 characters;
  // buf holds those 16 plus the terminating null.
  std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
  return buf;
}

}  // namespace

// Fills the caller's manifest with the kind, chunk, sbatch line, a fresh id and this program's
// path, and checks each value before anything is written. It then writes the job directory and
// either prints how to submit it or submits it. Usage problems return usage_error; a missing
// program path or a failed write returns 1.
int write_job(std::string_view kind, const Parsed& p, cluster::Manifest& m,
              const std::filesystem::path& dan) {
  m.kind = std::string(kind);
  m.chunk = 1;
  if (p.has("chunk")) {
    const std::string t = p.value("chunk");
    // from_chars must consume the whole text, so '4x' stops early at end and is refused. A value
    // of 0, a value above a million, and text that overflows the chunk's type are refused too.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), m.chunk);
    if (ec != std::errc() || end != t.data() + t.size() || m.chunk == 0 || m.chunk > 1000000)
      return usage_error(kind, "--chunk takes a whole number of " +
                                   std::string(kind == "sweep" ? "points" : "cases") +
                                   " per task, 1 or more (not '" + t + "')");
  }
  // Clamps the chunk to the number of items, so the printed chunk is never larger than the study:
  // with 5 points and --chunk 8 the chunk becomes 5.
  m.chunk = std::min(m.chunk, m.items());  // one task holds all of them
  // Each speed must be above 0 and at most cluster::kMaxSpeed. The negated test also refuses NaN,
  // because every comparison with NaN is false.
  for (double v : m.speeds)
    if (!(v > 0.0 && v <= cluster::kMaxSpeed))
      return usage_error(kind, "speed " + study::number_text(v) +
                                   " is beyond what a job directory holds (above 0, at most " +
                                   study::number_text(cluster::kMaxSpeed) + " rev/min)");
  m.sbatch = p.value("sbatch");
  // The extra sbatch options are accepted only as a single line: any carriage return or line feed
  // is refused.
  if (m.sbatch.find_first_of("\n\r") != std::string::npos)
    return usage_error(kind, "--sbatch takes the extra options on one line");
  m.id = new_id();
  m.executable = this_executable();
  if (m.executable.empty()) {
    std::fprintf(stderr, "zelbaros %s: cannot find the path of this program for the job script\n",
                 m.kind.c_str());
    return 1;
  }
  std::error_code ec;
  // The job directory is made absolute and normalized, so the paths printed below do not depend on
  // the current directory.
  const std::filesystem::path jobdir =
      std::filesystem::absolute(p.value("slurm"), ec).lexically_normal();
  // write_job_directory returns an empty string on success and the message otherwise.
  if (std::string e = cluster::write_job_directory(jobdir, m, dan); !e.empty()) {
    std::fprintf(stderr, "zelbaros %s: %s\n", m.kind.c_str(), e.c_str());
    return 1;
  }
  std::printf("job directory %s: %zu %s in %zu array tasks of %zu\n", jobdir.c_str(), m.items(),
              kind == "sweep" ? "points" : "cases", m.tasks(), m.chunk);
  // Without --submit the user gets the sbatch line and the later collect command. Both paths are
  // shell-quoted, so a path with spaces can be pasted as is.
  if (!p.has("submit")) {
    std::printf("submit with: sbatch %s\nthen, when it has ended: zelbaros collect %s\n",
                cluster::shell_quoted((jobdir / "job.sh").string()).c_str(),
                cluster::shell_quoted(jobdir.string()).c_str());
    return 0;
  }
  // Flushing stdout first keeps the summary line ahead of whatever submit writes.
  std::fflush(stdout);
  return cluster::submit(jobdir, m, {});
}

// task_command: `zelbaros sweep|batch --task I JOBDIR` runs one array task here;
// `--tasks LIST JOBDIR` runs those tasks here, or with --submit submits them again.
int task_command(std::string_view kind, const Parsed& p) {
  // Exactly one non-empty positional argument, the job directory, is accepted.
  if (p.positional.size() != 1 || p.positional[0].empty())
    return usage_error(kind, "--task and --tasks take one job directory (JOBDIR)");
  // jobs stays 0 when --jobs is absent, and run_task receives that 0 as is.
  unsigned jobs = 0;
  if (p.has("jobs"))
    if (std::string e = jobs_problem(p.value("jobs"), jobs); !e.empty()) return usage_error(kind, e);
  std::error_code ec;
  const std::filesystem::path jobdir =
      std::filesystem::absolute(p.positional[0], ec).lexically_normal();
  cluster::Manifest m;
  // The manifest read from the directory decides the work; the command line only picks which tasks
  // to run.
  if (std::string e = cluster::read_manifest(jobdir, m); !e.empty()) {
    std::fprintf(stderr, "zelbaros %s: %s\n", std::string(kind).c_str(), e.c_str());
    return 1;
  }
  // A sweep directory given to batch, or the reverse, is refused with the name of the command that
  // fits.
  if (m.kind != kind)
    return usage_error(kind, "the job directory holds a " + m.kind + ", not a " + std::string(kind) +
                                 ": use zelbaros " + m.kind);
  std::vector<std::size_t> tasks;
  // --task and --tasks share parse_task_list, which checks the numbers against the manifest's task
  // count. --task must then yield exactly one task, so a list giving several is refused after
  // parsing.
  const std::string list = p.has("task") ? p.value("task") : p.value("tasks");
  if (std::string e = cluster::parse_task_list(list, m.tasks(), tasks); !e.empty())
    return usage_error(kind, e);
  if (p.has("task") && tasks.size() != 1)
    return usage_error(kind, "--task takes one task number (for several use --tasks)");
  if (p.has("submit")) {
    std::fflush(stdout);
    return cluster::submit(jobdir, m, tasks);
  }
  int status = 0;
  // Every listed task runs even after one fails, and the exit status is 1 if any task failed.
  // stdout is flushed after each task so its output appears in task order.
  for (std::size_t t : tasks) {
    if (cluster::run_task(jobdir, m, t, jobs, directory_problem) != 0) status = 1;
    std::fflush(stdout);
  }
  return status;
}

// cluster_option_problem: the cluster options of sweep and batch that do not go together.
std::string cluster_option_problem(const Parsed& p) {
  // Returns the first conflict found as a message, or an empty string when the options fit
  // together.
  const bool task = p.has("task"), tasks = p.has("tasks"), slurm = p.has("slurm");
  if (task && tasks) return "--task and --tasks cannot be used together";
  if ((task || tasks) && slurm)
    return "--slurm writes a new job directory; --task and --tasks run tasks of an existing one";
  if (task && p.has("submit"))
    return "--task runs one task here; to submit tasks again use --tasks LIST --submit";
  // --submit with neither --slurm nor --tasks is refused; --task with --submit was already caught
  // above.
  if (!slurm && !tasks && p.has("submit")) return "--submit needs --slurm JOBDIR or --tasks LIST";
  // --chunk and --sbatch shape a new job directory, so both need --slurm.
  for (const char* o : {"chunk", "sbatch"})
    if (!slurm && p.has(o)) return std::string("--") + o + " needs --slurm JOBDIR";
  // With --task or --tasks only task, tasks, jobs and submit may appear. Any other option name is
  // refused because the manifest already fixes the work.
  if (task || tasks)
    for (const auto& [name, value] : p.options)
      if (name != "task" && name != "tasks" && name != "jobs" && name != "submit")
        return "--" + name + " cannot be used with --task or --tasks: the job directory holds the work";
  return {};
}

}  // namespace zelbaros::cli
