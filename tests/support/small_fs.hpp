// A small file system of its own (tmpfs) mounted on a scratch directory, for
// the faults of a full disk and of a read-only one; unmounted and removed
// when the object goes, whatever the test's ending. Mounting needs root: where
// it cannot be had, mounted() is false and why() says so (the test skips).
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace zelbaros::test_support {

class SmallFs {
 public:
  explicit SmallFs(std::size_t bytes) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zelbaros-fs-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    const std::string opts = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, opts.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::string("cannot mount a small file system here (") + std::strerror(errno) +
             "); the full-disk and read-only faults need root";
  }
  ~SmallFs() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SmallFs(const SmallFs&) = delete;
  SmallFs& operator=(const SmallFs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return dir_; }

  // Fills what is left of the file system, so that the next write fails.
  void fill() const {
    const std::string block(4096, 'f');
    FILE* f = std::fopen((dir_ / "filler").c_str(), "ab");
    if (f == nullptr) return;
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  // Makes the file system read-only (true) or writable again.
  bool read_only(bool on) const {
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace zelbaros::test_support
