// CaseDirectoryLock: a case directory held for one run. The lock goes with
// the descriptor, so a run that ends in any way (a crash included) releases it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "zelbaros/zelbaros.hpp"

zelbaros::CaseDirectoryLock::CaseDirectoryLock(const std::filesystem::path& dir)
    : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  held_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

zelbaros::CaseDirectoryLock::~CaseDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}
