// A fresh temporary case directory holding DAN/ and WYN/, removed with
// everything in it when the object goes. The working directory is never
// changed: the tests and benchmarks hand path() to the library, and put/get
// take paths relative to it, so several may be in use at once in threads.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zelbaros-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    std::filesystem::create_directory(dir_ / "DAN");
    std::filesystem::create_directory(dir_ / "WYN");
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Writes (or replaces) the file `rel`, relative to the directory.
  void put(const std::string& rel, const std::string& text) const {
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  // The contents of the file `rel`; empty when it does not exist.
  std::string get(const std::string& rel) const {
    std::ifstream f(dir_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  bool exists(const std::string& rel) const { return std::filesystem::exists(dir_ / rel); }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};
