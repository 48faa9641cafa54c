// write_job: `--slurm JOBDIR [--chunk K] [--sbatch EXTRA] [--submit]`: a study written as a job directory.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>

#include "cli/cli.hpp"
#include "cluster/cluster.hpp"
#include "study/study.hpp"

namespace zelbaros::cli {

namespace {

// The program that runs now, by its absolute path: the tasks call it.
std::filesystem::path this_executable() {
  std::error_code ec;
  // The path comes from Linux's /proc/self/exe; on failure an empty path is returned, which
  // write_job refuses.
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

std::string new_id() {
  std::random_device rd;
  char buf[17];
  // Two random 32-bit values as at least eight hex digits each; 17 bytes hold 16 digits and the
  // terminating zero.
  std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
  return buf;
}

}  // namespace

int write_job(std::string_view kind, const Parsed& p, cluster::Manifest& m,
              const std::filesystem::path& dan) {
  m.kind = std::string(kind);
  m.chunk = 1;
  if (p.has("chunk")) {
    const std::string t = p.value("chunk");
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), m.chunk);
    // The whole text must be a number: "", "4x", 0 and anything above 1000000 are refused.
    if (ec != std::errc() || end != t.data() + t.size() || m.chunk == 0 || m.chunk > 1000000)
      return usage_error(kind, "--chunk takes a whole number of " +
                                   std::string(kind == "sweep" ? "points" : "cases") +
                                   " per task, 1 or more (not '" + t + "')");
  }
  // A chunk larger than the items is cut down to their count: --chunk 50 over 12 speeds gives a
  // chunk of 12 and one array task.
  m.chunk = std::min(m.chunk, m.items());  // one task holds all of them
  // Written the negated way so that NaN is refused too; the speeds must lie within the bounds a
  // job directory's reader accepts.
  for (double v : m.speeds)
    if (!(v > 0.0 && v <= cluster::kMaxSpeed))
      return usage_error(kind, "speed " + study::number_text(v) +
                                   " is beyond what a job directory holds (above 0, at most " +
                                   study::number_text(cluster::kMaxSpeed) + " rev/min)");
  m.sbatch = p.value("sbatch");
  // The extra sbatch options must fit on one line, so a newline or carriage return is refused.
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
  const std::filesystem::path jobdir =
      std::filesystem::absolute(p.value("slurm"), ec).lexically_normal();
  if (std::string e = cluster::write_job_directory(jobdir, m, dan); !e.empty()) {
    std::fprintf(stderr, "zelbaros %s: %s\n", m.kind.c_str(), e.c_str());
    return 1;
  }
  // With 25 speeds and --chunk 10 this prints "25 points in 3 array tasks of 10".
  std::printf("job directory %s: %zu %s in %zu array tasks of %zu\n", jobdir.c_str(), m.items(),
              kind == "sweep" ? "points" : "cases", m.tasks(), m.chunk);
  if (!p.has("submit")) {
    std::printf("submit with: sbatch %s\nthen, when it has ended: zelbaros collect %s\n",
                cluster::shell_quoted((jobdir / "job.sh").string()).c_str(),
                cluster::shell_quoted(jobdir.string()).c_str());
    return 0;
  }
  // Flushed so that the lines above come before anything sbatch writes; an empty task list submits
  // the whole array.
  std::fflush(stdout);
  return cluster::submit(jobdir, m, {});
}

}  // namespace zelbaros::cli
