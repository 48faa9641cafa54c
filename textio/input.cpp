// Input channels: a text file held whole and handed out line by line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "textio/textio.hpp"

namespace zelbaros::textio {

bool Input::open(const std::string& path, int unit, const std::string& shown) {
  close();
  not_regular_ = false;
  // Only a regular file is read: a directory, a FIFO (which would block) or
  // a device (which may never end) is refused before a byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    not_regular_ = true;
    ::close(fd);
    return false;
  }
  std::string data;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  data_ = std::move(data);
  path_ = shown;
  unit_ = unit;
  pos_ = 0;
  line_ = 0;
  notes_.clear();
  comma_ = {};
  open_ = true;
  return true;
}

void Input::close() {
  open_ = false;
  data_.clear();
  notes_.clear();
  comma_ = {};
  pos_ = 0;
  line_ = 0;
}

void Input::rewind() {
  pos_ = 0;
  line_ = 0;
  comma_ = {};
}

std::string Input::where() const { return where(line_); }

std::string Input::where(int line) const {
  return "KANAL " + std::to_string(unit_) + ", ZBIOR " + path_ + ", WIERSZ " + std::to_string(line);
}

bool Input::next_line(std::string_view& out) {
  if (!open_ || pos_ >= data_.size()) return false;
  std::size_t end = data_.find('\n', pos_);
  std::size_t next = end;
  if (end == std::string::npos) {
    end = data_.size();
    next = end;
  } else {
    next = end + 1;
  }
  std::size_t len = end - pos_;
  // A line that ends in CR LF reads like one that ends in LF.
  if (len > 0 && data_[pos_ + len - 1] == '\r') --len;
  out = std::string_view(data_).substr(pos_, len);
  pos_ = next;
  ++line_;
  return true;
}

bool Input::only_blank_lines_left() const {
  if (!open_) return true;
  for (std::size_t p = pos_; p < data_.size(); ++p)
    if (data_[p] != ' ' && data_[p] != '\t' && data_[p] != '\n' && data_[p] != '\r') return false;
  return true;
}

}  // namespace zelbaros::textio
