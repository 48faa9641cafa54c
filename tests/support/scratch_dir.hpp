// A fresh temporary case directory holding DAN/ and WYN/, removed with
// everything in it when the object goes. The working directory is never
// changed: the tests and benchmarks hand path() to the library, and put/get
// take paths relative to it, so several may be in use at once in threads.
// Also: a file read whole.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zelbaros::test_support {

namespace fs = std::filesystem;

// The bytes of the file `p`; empty when it does not exist.
inline std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "zelbaros-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    fs::create_directory(dir_ / "DAN");
    fs::create_directory(dir_ / "WYN");
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Writes (or replaces) the file `rel`, relative to the directory.
  void put(const std::string& rel, const std::string& text) const {
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  // The contents of the file `rel`; empty when it does not exist.
  std::string get(const std::string& rel) const { return slurp(dir_ / rel); }
  bool exists(const std::string& rel) const { return fs::exists(dir_ / rel); }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

}  // namespace zelbaros::test_support
