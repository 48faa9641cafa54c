// The output writer of the library, public: the writers above the library
// (the result file and page, the studies' tables) use it too.
//
// Files written whole or not at all. Every file the program writes is first
// written to a temporary file beside it and moved into place by a rename once
// it is complete: a run that is killed, or that cannot write (a full disk, an
// I/O error, a directory without write permission), leaves what stood under
// the name before untouched. Temporaries are named
//   NAME.zelbaros-tmp-<16 hex digits>
// and hold a lock while their writer lives; remove_stale() removes those
// that no living writer holds.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zelbaros::output {

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { discard(); }  // a file never committed leaves its target as it was

  // Starts the file that is to stand at `target`: a new temporary beside it,
  // created without following links, with permissions `mode` (less the
  // umask). False when it cannot be made, or when a directory stands at the
  // target; error() then says why.
  [[nodiscard]] bool open(const std::filesystem::path& target, mode_t mode = 0666);

  // Appends text. A failure of the system is kept: error() names the first.
  void write(std::string_view text) {
    buf_.append(text);
    if (buf_.size() >= kBuffer) drain();
  }
  void rewind();  // what follows replaces everything written so far

  // Hands everything written so far to the system (still in the temporary).
  [[nodiscard]] bool flush() { return drain(); }

  // Writes out the rest, closes the temporary and moves it into place; on a
  // failure the temporary is removed and the target left as it was.
  [[nodiscard]] bool commit();
  void discard();  // removes the temporary; the target stays as it was

  bool is_open() const { return fd_ >= 0; }
  bool ok() const { return error_.empty(); }
  // The reason of the first call that failed, as the system says it ("No
  // space left on device"), or "a directory stands in its place".
  const std::string& error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  static constexpr std::size_t kBuffer = 1 << 16;
  bool drain();
  bool fail(int err);  // keeps the first reason; false
  bool close_checked();
  bool finish();  // drain and close, checked
  struct Move;
  bool move_into_place(Move& m);
  bool move_back(Move& m);
  void move_done(Move& m);

  int fd_ = -1;    // the temporary, written
  int lock_ = -1;  // the same open file, held locked until the rename
  std::filesystem::path target_, temp_;
  std::string buf_;
  bool written_ = false;  // something of buf_ has reached the temporary
  std::string error_;
  friend bool commit_together(std::span<File* const> files);
};

// Moves several files into place together: each is completed and every target
// checked first; when any fails, none is replaced (all temporaries removed).
// A move that fails after others have been made takes those back: each target
// holds its earlier file again (or, where it had none, nothing), and the
// earlier files are removed only once the last file stands. Null entries are
// skipped. False then: the failing file's error() says why, and names any
// file whose earlier one could not be put back (that target holds the new one).
[[nodiscard]] bool commit_together(std::span<File* const> files);
[[nodiscard]] inline bool commit_together(std::initializer_list<File*> files) {
  return commit_together(std::span<File* const>(files.begin(), files.size()));
}

// Writes `text` as the whole content of `target`. Empty on success, else the
// reason (as File::error()).
[[nodiscard]] std::string write_whole(const std::filesystem::path& target, std::string_view text,
                        mode_t mode = 0666);

// Writes each text as the whole content of its target; the targets are
// replaced together, or none is. Empty on success, else "cannot write
// TARGET: reason" for the file that failed.
struct Text {
  std::filesystem::path target;
  std::string_view text;
};
[[nodiscard]] std::string write_together(std::initializer_list<Text> files);

// Removes the temporaries in `dir` left by writers that are gone (a killed
// run). Those of a living writer are left alone.
void remove_stale(const std::filesystem::path& dir);

// Whether a directory entry's name is that of a temporary of this writer.
bool is_temporary_name(std::string_view name);

}  // namespace zelbaros::output
