// Output channels: console, file or memory, written record by record.
#include <cstdio>

#include "textio/layout.hpp"
#include "textio/textio.hpp"

namespace zelbaros::textio {

Channel::Channel() = default;
// Destruction goes through close(), so a channel need not be closed by hand.
Channel::~Channel() { close(); }

// The parsed-layout cache is made on first use, so a channel that never renders holds none.
detail::LayoutCache& Channel::layouts() {
  if (!layouts_) layouts_ = std::make_unique<detail::LayoutCache>();
  return *layouts_;
}

void Channel::open_console() { open_stream(stdout); }

// The stream stays the caller's: close() flushes it but never closes it, and open_console passes
// stdout here.
void Channel::open_stream(std::FILE* stream) {
  close();
  kind_ = Kind::Console;
  f_ = stream;
  path_ = "(konsola)";
}

bool Channel::open_file(const std::string& path) {
  close();
  if (!file_.open(path)) return false;
  kind_ = Kind::File;
  path_ = path;
  return true;
}

void Channel::open_memory() {
  close();
  kind_ = Kind::Memory;
  mem_.clear();
  path_ = "(pamiec)";
}

// Each record is its text followed by one line feed; a closed channel drops records without error.
void Channel::record(std::string_view line) {
  switch (kind_) {
    case Kind::Closed:
      return;
    case Kind::Memory:
      mem_.append(line);
      mem_.push_back('\n');
      return;
    case Kind::Console:
      std::fwrite(line.data(), 1, line.size(), f_);
      std::fputc('\n', f_);
      return;
    case Kind::File:
      file_.write(line);
      file_.write("\n");
      return;
  }
}

// Console output cannot be taken back, so only memory and file channels restart.
void Channel::rewind() {
  switch (kind_) {
    case Kind::Closed:
    case Kind::Console:
      return;
    case Kind::Memory:
      mem_.clear();
      return;
    case Kind::File:
      file_.rewind();
      return;
  }
}

void Channel::close() {
  if (kind_ == Kind::File) file_.discard();
  if (kind_ == Kind::Console) std::fflush(f_);
  f_ = nullptr;
  kind_ = Kind::Closed;
}

}  // namespace zelbaros::textio
