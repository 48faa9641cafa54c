// File: one file written to a temporary beside its target and moved into place
// when complete.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>
#include <ctime>
#include <system_error>

#include "zelbaros/output.hpp"

namespace zelbaros::output {

namespace {

constexpr std::string_view kMark = ".zelbaros-tmp-";

std::string random_hex() {
  std::uint64_t r = 0;
  if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r))
    r = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(::time(nullptr)) ^
        reinterpret_cast<std::uintptr_t>(&r);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, r >>= 4) s[static_cast<std::size_t>(i)] = kDigits[r & 15];
  return s;
}

bool same_file(int fd, const std::filesystem::path& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

bool is_temporary_name(std::string_view name) {
  const std::size_t at = name.rfind(kMark);
  if (at == std::string_view::npos || at == 0 || name.size() != at + kMark.size() + 16) return false;
  for (char ch : name.substr(at + kMark.size()))
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

bool File::fail(int err) {
  if (error_.empty()) error_ = std::error_code(err, std::generic_category()).message();
  return false;
}

bool File::open(const std::filesystem::path& target, mode_t mode) {
  discard();
  error_.clear();
  buf_.clear();
  written_ = false;
  target_ = target;
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error_ = "a directory stands in its place";
    return false;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp_ = target;
    temp_ += std::string(kMark) + random_hex();
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      temp_.clear();
      return fail(errno);
    }
    // The lock tells remove_stale() that this writer lives. A remover that
    // came between the creation and the lock took the name: start again.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    if (!same_file(fd, temp_)) {
      ::close(fd);
      continue;
    }
    lock_ = fd;
    fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) {
      const int err = errno;
      discard();
      return fail(err);
    }
    return true;
  }
  temp_.clear();
  return fail(EEXIST);
}

bool File::drain() {
  if (!ok() || fd_ < 0) {
    buf_.clear();
    return false;
  }
  const char* p = buf_.data();
  std::size_t left = buf_.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      buf_.clear();
      return fail(n < 0 ? errno : EIO);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
    written_ = true;
  }
  buf_.clear();
  return true;
}

void File::rewind() {
  buf_.clear();
  if (!written_ || fd_ < 0 || !ok()) return;
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) fail(errno);
  written_ = false;
}

bool File::close_checked() {
  if (fd_ < 0) return ok();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) return fail(errno);
  return ok();
}

bool File::finish() {
  if (fd_ < 0 && lock_ < 0 && ok()) error_ = "the file was not opened";
  drain();
  return close_checked();
}

bool File::commit() { return commit_together({this}); }

void File::discard() {
  buf_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (lock_ >= 0) {
    if (!temp_.empty() && same_file(lock_, temp_)) ::unlink(temp_.c_str());
    ::close(lock_);
  }
  lock_ = -1;
  temp_.clear();
}

// The temporary and the file under the target's name exchange their names,
// and the earlier file, now under the temporary's name, is removed: the
// target holds the old file or the new one at every instant. (A plain rename
// over an existing file makes some file systems write the new one out at
// once, which costs more than the whole of a small run; the file written
// this way is as durable as one newly created, as the reports always were.)
// Without an earlier file, or where the exchange is not known, a rename.
bool File::move_into_place() {
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
    if (::unlink(temp_.c_str()) == 0 || errno == ENOENT) return true;
    // A directory put in place since the check went to the temporary's
    // name: put it back.
    const int err = errno;
    ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE);
    if (err == EISDIR) {
      error_ = "a directory stands in its place";
      return false;
    }
    return fail(err);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  return true;
}

bool commit_together(std::span<File* const> files) {
  auto give_up = [&] {
    for (File* f : files)
      if (f != nullptr) f->discard();
    return false;
  };
  // 1. Every file complete, 2. every target replaceable, 3. all moved.
  for (File* f : files)
    if (f != nullptr && !f->finish()) return give_up();
  for (File* f : files) {
    struct stat st;
    if (f != nullptr && ::lstat(f->target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      f->error_ = "a directory stands in its place";
      return give_up();
    }
  }
  for (File* f : files) {
    if (f == nullptr) continue;
    if (!f->move_into_place()) return give_up();
    ::close(f->lock_);
    f->lock_ = -1;
    f->temp_.clear();
  }
  return true;
}

std::string write_whole(const std::filesystem::path& target, std::string_view text, mode_t mode) {
  File f;
  if (f.open(target, mode)) {
    f.write(text);
    if (f.commit()) return {};
  }
  return f.error();
}

std::string write_together(std::initializer_list<Text> files) {
  std::vector<std::unique_ptr<File>> f;
  for (const Text& t : files) {
    f.push_back(std::make_unique<File>());
    if (!f.back()->open(t.target))
      return "cannot write " + t.target.string() + ": " + f.back()->error();
    f.back()->write(t.text);
  }
  std::vector<File*> all;
  for (const auto& p : f) all.push_back(p.get());
  if (commit_together(all)) return {};
  for (const File* p : all)
    if (!p->ok()) return "cannot write " + p->target().string() + ": " + p->error();
  return {};
}

}  // namespace zelbaros::output
