// write_job_directory: a job directory: manifest, array script, follow-up step, the case's input.
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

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

// Text that a JSON document can hold as it is: job directories keep paths in
// manifest.json, so a name that is not UTF-8 is refused before anything is made.
bool utf8(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::string not_utf8(const Manifest& m) {
  std::vector<std::pair<const char*, std::string>> texts = {
      {"the path of this program", m.executable.string()},
      {"the sbatch options", m.sbatch},
      {"the case directory", m.case_dir.string()}};
  for (std::size_t i = 0; i < m.cases.size(); ++i) {
    texts.emplace_back("the case directory", m.given[i]);
    texts.emplace_back("the case directory", m.cases[i].string());
  }
  for (const auto& [what, t] : texts)
    if (!utf8(t))
      return std::string(what) + " " +
             nlohmann::json(t).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
             " is not UTF-8 text, which a job directory cannot keep: nothing was written "
             "(rename it; a local run takes such a name)";
  return {};
}

std::string fill(const std::filesystem::path& jobdir, const Manifest& m,
                 const std::filesystem::path& dan) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* sub : {"parts", "logs"}) {
    fs::create_directory(jobdir / sub, ec);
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

}  // namespace

std::string write_job_directory(const std::filesystem::path& jobdir, const Manifest& m,
                                const std::filesystem::path& dan) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (m.sbatch.find_first_of("\n\r") != std::string::npos)
    return "the sbatch options must be one line";
  if (m.items() > kMaxItems)
    return "more than " + std::to_string(kMaxItems) + (m.kind == "sweep" ? " speeds" : " cases");
  if (std::string e = not_utf8(m); !e.empty()) return e;
  if (jobdir.empty() || !jobdir.is_absolute()) return "the job directory needs a name";

  // A new directory, or an empty one: the files of another job (its manifest,
  // scripts, parts) are never replaced. The test is on the directory the path
  // leads to ("." and links included). What is made is removed again when
  // the job directory cannot be written whole.
  fs::path top;  // the first directory this call makes, removed on failure
  for (fs::path p = jobdir; !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
    top = p;
    if (p == p.root_path()) break;
  }
  if (top.empty()) {
    if (!fs::is_directory(jobdir, ec) || !fs::is_empty(jobdir, ec))
      return "the job directory " + jobdir.string() +
             " exists and is not empty: give a new one (its files belong to another job)";
  } else {
    fs::create_directories(jobdir, ec);
    if (ec) {
      fs::remove_all(top, ec);
      return "cannot make " + jobdir.string() + ": " + ec.message();
    }
  }
  const std::string e = fill(jobdir, m, dan);
  if (!e.empty()) {
    if (!top.empty()) {
      fs::remove_all(top, ec);
    } else {
      for (const fs::directory_entry& d : fs::directory_iterator(jobdir, ec))
        fs::remove_all(d.path(), ec);
    }
  }
  return e;
}

}  // namespace zelbaros::cluster
