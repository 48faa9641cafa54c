// Slurm itself: sbatch run without a shell, the submission of an array and its
// follow-up step, the --array text, and shell quoting for the scripts.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cluster/cluster.hpp"

extern char** environ;

namespace zelbaros::cluster {

// sbatch: runs Slurm's sbatch (from PATH, without a shell) and reads the job id it prints.
std::string sbatch(const std::vector<std::string>& args, std::string& id) {
  id.clear();
  std::vector<std::string> argv_s = {"sbatch", "--parsable"};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fd[2];
  if (::pipe(fd) != 0) return std::string("cannot start sbatch: ") + std::strerror(errno);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fd[0]);
  posix_spawn_file_actions_addclose(&fa, fd[1]);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "sbatch", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fd[1]);
  if (rc != 0) {
    ::close(fd[0]);
    return std::string("cannot start sbatch (is Slurm's client installed and on PATH?): ") +
           std::strerror(rc);
  }
  std::string out;
  char buf[512];
  for (ssize_t n; (n = ::read(fd[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "sbatch refused the job (exit status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
           ")" + (out.empty() ? "" : ": " + out);
  // --parsable prints "ID" or "ID;CLUSTER".
  const std::size_t end = out.find_first_of(";\n");
  id = out.substr(0, end);
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
    return "sbatch printed no job id: '" + out + "'";
  return {};
}

// submit: the array of a job directory (or some of its tasks) and the follow-up step after it.
int submit(const std::filesystem::path& jobdir, const Manifest& m,
           const std::vector<std::size_t>& tasks) {
  std::vector<std::string> args;
  if (!tasks.empty()) args.push_back("--array=" + array_text(tasks));  // overrides the script's
  args.push_back((jobdir / "job.sh").string());
  std::string array_id;
  if (std::string e = sbatch(args, array_id); !e.empty()) {
    std::fprintf(stderr, "zelbaros %s: %s\n", m.kind.c_str(), e.c_str());
    return 1;
  }
  // The follow-up collects once every task has ended, however it ended.
  std::string collect_id;
  if (std::string e = sbatch({"--dependency=afterany:" + array_id, (jobdir / "collect.sh").string()},
                             collect_id);
      !e.empty()) {
    std::printf("%s\n", array_id.c_str());
    std::fprintf(stderr,
                 "zelbaros %s: the array is job %s, but its follow-up step was not submitted: %s\n"
                 "run `zelbaros collect JOBDIR` once the array has ended\n",
                 m.kind.c_str(), array_id.c_str(), e.c_str());
    return 1;
  }
  std::printf("%s\n", array_id.c_str());
  std::fprintf(stderr, "submitted job %s (tasks %s), collect step job %s\n", array_id.c_str(),
               tasks.empty() ? ("0-" + std::to_string(m.tasks() - 1)).c_str()
                             : array_text(tasks).c_str(),
               collect_id.c_str());
  return 0;
}

// array_text: a list of tasks as sbatch's --array option takes it, runs joined: "0-3,7".
std::string array_text(const std::vector<std::size_t>& tasks) {
  std::string t;
  for (std::size_t i = 0; i < tasks.size();) {
    std::size_t j = i;
    while (j + 1 < tasks.size() && tasks[j + 1] == tasks[j] + 1) ++j;
    if (!t.empty()) t += ',';
    t += std::to_string(tasks[i]);
    if (j > i) t += '-' + std::to_string(tasks[j]);
    i = j + 1;
  }
  return t;
}

// shell_quoted: a text in single quotes, so that the shell reads it back unchanged.
std::string shell_quoted(const std::string& s) {
  // Inside single quotes nothing is special but the closing quote itself:
  // a quote is written as quote, escaped quote, quote.
  std::string q = "'";
  for (char ch : s) {
    if (ch == '\'') q += "'\\''";
    else q += ch;
  }
  return q + "'";
}

}  // namespace zelbaros::cluster
