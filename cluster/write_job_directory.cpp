// write_job_directory: a job directory: manifest, array script, follow-up step, the case's input.

#include "cluster/cluster.hpp"

namespace cluster {

namespace {

// The lines common to both scripts: the directives and the two quoted paths.
// Paths reach the program through manifest.json; the script names only the
// executable and the job directory, each single-quoted.
std::string head(const Manifest& m, const std::filesystem::path& jobdir, const std::string& name,
                 const std::string& array) {
  std::string s = "#!/bin/sh\n";
  s += "#SBATCH --job-name=" + name + "\n";
  if (!array.empty()) s += "#SBATCH --array=" + array + "\n";
  s += "#SBATCH --output=/dev/null\n";
  if (!m.sbatch.empty()) s += "#SBATCH " + m.sbatch + "\n";
  s += "# Written by zelbaros for the " + m.kind + " of manifest.json (id " + m.id +
       "); submit it with sbatch,\n# or with `zelbaros " + m.kind +
       " --tasks LIST --submit JOBDIR` to run tasks again.\n";
  s += "set -eu\n";
  s += "exe=" + shell_quoted(m.executable.string()) + "\n";
  s += "jobdir=" + shell_quoted(jobdir.string()) + "\n";
  return s;
}

std::string script(const std::filesystem::path& file, const std::string& text) {
  return write_whole(file, text, 0777);
}

}  // namespace

std::string write_job_directory(const std::filesystem::path& jobdir, const Manifest& m,
                                const std::filesystem::path& dan) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (m.sbatch.find_first_of("\n\r") != std::string::npos)
    return "the sbatch options must be one line";
  if (fs::exists(jobdir, ec) && !(fs::is_directory(jobdir, ec) && fs::is_empty(jobdir, ec)))
    return "the job directory " + jobdir.string() +
           " exists and is not empty: give a new one (its parts belong to another job)";
  for (const char* sub : {"parts", "logs"}) {
    fs::create_directories(jobdir / sub, ec);
    if (ec) return "cannot make " + (jobdir / sub).string() + ": " + ec.message();
  }
  if (m.kind == "sweep") {
    // The case's input as it is now: the tasks read this copy.
    const fs::path to = snapshot_dir(jobdir) / "DAN";
    fs::create_directories(to, ec);
    if (ec) return "cannot make " + to.string() + ": " + ec.message();
    for (const fs::directory_entry& e : fs::directory_iterator(dan, ec)) {
      if (!e.is_regular_file()) continue;
      fs::copy_file(e.path(), to / e.path().filename(), ec);
      if (ec) return "cannot copy " + e.path().string() + ": " + ec.message();
    }
    if (ec) return "cannot read " + dan.string() + ": " + ec.message();
  }
  if (std::string e = write_manifest(jobdir, m); !e.empty()) return e;

  const std::string last = std::to_string(m.tasks() - 1);
  std::string job = head(m, jobdir, "zelbaros-" + m.kind, "0-" + last);
  job +=
      "task=\"${SLURM_ARRAY_TASK_ID:?not an array task: submit this script with sbatch}\"\n"
      "exec \"$exe\" " + m.kind +
      " --task \"$task\" --jobs \"${SLURM_CPUS_PER_TASK:-1}\" -- \"$jobdir\" "
      ">\"$jobdir/logs/task-$task.log\" 2>&1\n";
  if (std::string e = script(jobdir / "job.sh", job); !e.empty()) return e;

  std::string follow = head(m, jobdir, "zelbaros-collect", "");
  follow += "exec \"$exe\" collect -- \"$jobdir\" >\"$jobdir/logs/collect.log\" 2>&1\n";
  return script(jobdir / "collect.sh", follow);
}

}  // namespace cluster
