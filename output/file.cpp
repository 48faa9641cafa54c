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

// A file of a set moved into place, and how to take the move back. The
// temporary and the file under the target's name exchange their names: the
// target holds the old file or the new one at every instant, and the old one
// waits under the temporary's name until every file of the set has moved (a
// plain rename over an existing file makes some file systems write the new
// one out at once, which costs more than the whole of a small run; the file
// written this way is as durable as one newly created, as the reports always
// were). Without an earlier file, a rename. Where the file system knows no
// exchange, the earlier file is renamed aside first and the new one renamed
// into place.
struct File::Move {
  enum class How { None, Exchanged, Created, Aside } how = How::None;
  std::filesystem::path aside;  // How::Aside: where the earlier file waits
  int old_lock = -1;            // the earlier file, held so remove_stale leaves it
};

namespace {

// Opens and locks the file standing at `path` (so that remove_stale() leaves
// it alone while it waits under a temporary's name); -1 when there is none.
int hold(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) (void)::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

}  // namespace

bool File::move_into_place(Move& m) {
  m.old_lock = hold(target_);
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
    m.how = Move::How::Exchanged;
    struct stat st;
    if (::lstat(temp_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      // A directory put in place since the check: put it back.
      if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0)
        m.how = Move::How::None;
      error_ = "a directory stands in its place";
      return false;
    }
    return true;
  }
  if (errno == ENOENT) {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
    m.how = Move::How::Created;
    return true;
  }
  // No exchange here (or it was refused): the earlier file aside, then the
  // new one in its place.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path aside = target_;
    aside += std::string(kMark) + random_hex();
    if (::renameat2(AT_FDCWD, target_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) continue;
      if (errno == ENOENT) break;  // gone meanwhile: nothing to set aside
      if (errno == EINVAL || errno == ENOSYS) {
        // No flags either: the name is new with near certainty.
        if (::rename(target_.c_str(), aside.c_str()) != 0) {
          if (errno == ENOENT) break;
          return fail(errno);
        }
      } else {
        return fail(errno);
      }
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      const int e = errno;
      (void)::rename(aside.c_str(), target_.c_str());
      return fail(e);
    }
    m.how = Move::How::Aside;
    m.aside = aside;
    return true;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  m.how = Move::How::Created;
  return true;
}

// Takes a move back: the earlier file stands under the target's name again
// (or, where there was none, the new one is gone). False when it could not.
bool File::move_back(Move& m) {
  switch (m.how) {
    case Move::How::None:
      return true;
    case Move::How::Exchanged:
      if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
        return false;
      if (same_file(lock_, temp_)) ::unlink(temp_.c_str());
      break;
    case Move::How::Created:
      if (same_file(lock_, target_) && ::unlink(target_.c_str()) != 0) return false;
      break;
    case Move::How::Aside:
      if (::rename(m.aside.c_str(), target_.c_str()) != 0) return false;
      break;
  }
  m.how = Move::How::None;
  return true;
}

// Once every file of a set stands: the earlier files go.
void File::move_done(Move& m) {
  // (A link, or a file that could not be opened, was not held.)
  if (m.how == Move::How::Exchanged && (m.old_lock < 0 || same_file(m.old_lock, temp_)))
    ::unlink(temp_.c_str());
  if (m.how == Move::How::Aside && (m.old_lock < 0 || same_file(m.old_lock, m.aside)))
    ::unlink(m.aside.c_str());
  if (m.old_lock >= 0) ::close(m.old_lock);
  m.old_lock = -1;
  m.how = Move::How::None;
}

bool commit_together(std::span<File* const> files) {
  auto give_up = [&] {
    for (File* f : files)
      if (f != nullptr) f->discard();
    return false;
  };
  // 1. Every file complete, 2. every target replaceable, 3. all moved, the
  // earlier files kept until the last has moved, 4. the earlier files removed.
  for (File* f : files)
    if (f != nullptr && !f->finish()) return give_up();
  for (File* f : files) {
    struct stat st;
    if (f != nullptr && ::lstat(f->target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      f->error_ = "a directory stands in its place";
      return give_up();
    }
  }
  std::vector<File::Move> moves(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    File* f = files[i];
    if (f == nullptr || f->move_into_place(moves[i])) continue;
    // Every file moved so far goes back, the last moved first. One that
    // cannot be put back is named: the new file stands under its name.
    std::string stuck;
    for (std::size_t k = i + 1; k-- > 0;) {
      File* g = files[k];
      if (g == nullptr) continue;
      if (!g->move_back(moves[k])) {
        stuck += (stuck.empty() ? "" : ", ") + g->target_.string();
        if (moves[k].how == File::Move::How::Exchanged)
          stuck += " (the earlier one is " + g->temp_.string() + ")";
        else if (moves[k].how == File::Move::How::Aside)
          stuck += " (the earlier one is " + moves[k].aside.string() + ")";
      }
      if (moves[k].old_lock >= 0) ::close(moves[k].old_lock);
      moves[k].old_lock = -1;
    }
    if (!stuck.empty())
      f->error_ += "; the earlier files could not all be put back, these are new: " + stuck;
    return give_up();
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    File* f = files[i];
    if (f == nullptr) continue;
    f->move_done(moves[i]);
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
