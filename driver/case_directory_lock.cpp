// CaseDirectoryLock: a case directory held for one run. The lock goes with
// the descriptor, so a run that ends in any way (a crash included) releases it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "zelbaros/zelbaros.hpp"

zelbaros::CaseDirectoryLock::CaseDirectoryLock(const std::filesystem::path& dir)
    : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // Only another holder refuses the run: a file system that keeps no locks
  // (ENOLCK, EINVAL) lets it go on as before.
  held_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

zelbaros::CaseDirectoryLock::~CaseDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}
