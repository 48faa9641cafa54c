// read_job_file: a file of a job directory read whole, trusting nothing about what stands there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

std::string read_job_file(const std::filesystem::path& file, std::size_t limit, std::string& text,
                          bool& absent) {
  text.clear();
  absent = false;
  // Not blocking: a FIFO standing there is found by fstat below instead of
  // waiting for a writer; not following a link out of the job directory.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      absent = true;
      return "no such file";
    }
    return err == ELOOP ? "a symbolic link (refused)" : std::strerror(err);
  }
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "a directory, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
  } else {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A file that grows while it is read is read up to the size it had.
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!why.empty()) text.clear();
  return why;
}

}  // namespace zelbaros::cluster
