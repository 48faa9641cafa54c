// sbatch: runs Slurm's sbatch (from PATH, without a shell) and reads the job id it prints.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cluster/cluster.hpp"

// Passed to posix_spawnp so sbatch inherits this process's environment.
extern char** environ;

namespace zelbaros::cluster {

// Returns an empty string with id set on success; otherwise a message, with id left empty or
// holding the rejected text.
std::string sbatch(const std::vector<std::string>& args, std::string& id) {
  id.clear();
  std::vector<std::string> argv_s = {"sbatch", "--parsable"};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The char pointers stay valid because argv_s is neither resized nor destroyed before the spawn.
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fd[2];
  if (::pipe(fd) != 0) return std::string("cannot start sbatch: ") + std::strerror(errno);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's stdout goes into the pipe and it closes both pipe ends; the parent closes the
  // write end below, so the read loop sees end of file once sbatch exits.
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
  // Reads to end of file, retrying on EINTR; any other error stops with what was read so far.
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
  // A child killed by a signal is reported as 128 plus the signal number.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "sbatch refused the job (exit status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
           ")" + (out.empty() ? "" : ": " + out);
  // --parsable prints "ID" or "ID;CLUSTER".
  const std::size_t end = out.find_first_of(";\n");
  // With no separator, find_first_of gives npos and the whole output is taken; "12345;cl\n" gives
  // "12345".
  id = out.substr(0, end);
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
    return "sbatch printed no job id: '" + out + "'";
  return {};
}

}  // namespace zelbaros::cluster
