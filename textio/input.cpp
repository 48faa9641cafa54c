// Input channels: a text file held whole and handed out line by line.
#include <fstream>
#include <sstream>

#include "textio/textio.hpp"

namespace textio {

bool Input::open(const std::string& path, int unit, const std::string& shown) {
  close();
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) return false;
  data_ = ss.str();
  path_ = shown;
  unit_ = unit;
  pos_ = 0;
  line_ = 0;
  open_ = true;
  return true;
}

void Input::close() {
  open_ = false;
  data_.clear();
  pos_ = 0;
  line_ = 0;
}

void Input::rewind() {
  pos_ = 0;
  line_ = 0;
}

std::string Input::where() const {
  return "KANAL " + std::to_string(unit_) + ", ZBIOR " + path_ + ", WIERSZ " + std::to_string(line_);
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

}  // namespace textio
