// Output channels: console, file or memory, written record by record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "textio/layout.hpp"
#include "textio/textio.hpp"

namespace textio {

Channel::Channel() = default;
Channel::~Channel() { close(); }

detail::LayoutCache& Channel::layouts() {
  if (!layouts_) layouts_ = std::make_unique<detail::LayoutCache>();
  return *layouts_;
}

void Channel::open_console() { open_stream(stdout); }

void Channel::open_stream(std::FILE* stream) {
  close();
  kind_ = Kind::Console;
  f_ = stream;
  path_ = "(konsola)";
}

bool Channel::open_file(const std::string& path) {
  close();
  error_.clear();
  // Whatever stands under the name is removed and a new file made in its
  // place: a link planted there is removed, never written through, and one
  // put back in between makes the creation fail instead of being followed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      error_ = "a directory stands in its place";
      return false;
    }
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    error_ = std::strerror(errno);
    ::close(fd);
    return false;
  }
  kind_ = Kind::File;
  f_ = f;
  path_ = path;
  return true;
}

void Channel::open_memory() {
  close();
  kind_ = Kind::Memory;
  mem_.clear();
  path_ = "(pamiec)";
}

void Channel::record(std::string_view line) {
  switch (kind_) {
    case Kind::Closed:
      return;
    case Kind::Memory:
      mem_.append(line);
      mem_.push_back('\n');
      return;
    case Kind::Console:
    case Kind::File:
      std::fwrite(line.data(), 1, line.size(), f_);
      std::fputc('\n', f_);
      return;
  }
}

void Channel::rewind() {
  switch (kind_) {
    case Kind::Closed:
    case Kind::Console:
      return;
    case Kind::Memory:
      mem_.clear();
      return;
    case Kind::File:
      // The file made at the opening is emptied: what follows replaces it all.
      std::fflush(f_);
      if (::ftruncate(::fileno(f_), 0) != 0) {
        std::fclose(f_);
        f_ = nullptr;
        kind_ = Kind::Closed;
        return;
      }
      std::rewind(f_);
      return;
  }
}

void Channel::close() {
  if (kind_ == Kind::File && f_ != nullptr) std::fclose(f_);
  if (kind_ == Kind::Console) std::fflush(f_);
  f_ = nullptr;
  kind_ = Kind::Closed;
}

}  // namespace textio
