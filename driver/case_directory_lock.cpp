// CaseDirectoryLock: a case directory held for one run. The lock goes with
// the descriptor, so a run that ends in any way (a crash included) releases it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

zelbaros::CaseDirectoryLock::CaseDirectoryLock(const std::filesystem::path& dir)
    : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) {
    state_ = State::CannotOpen;
    error_ = std::strerror(errno);
  } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
  } else {
    // Only another holder refuses the run: a file system that keeps no
    // locks (ENOLCK, EINVAL) lets it go on as before.
    state_ = errno == EWOULDBLOCK ? State::InUse : State::NoLocks;
  }
}

zelbaros::CaseDirectoryLock::~CaseDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}
