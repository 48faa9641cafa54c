// A scratch working directory with DAN/ and WYN/ for driver tests; the test
// process runs inside it and returns to its old directory afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/zelbaros_test_XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::create_directories(dir_ / "DAN");
    fs::create_directories(dir_ / "WYN");
    fs::current_path(dir_);
  }
  ~ScratchDir() {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void put(const std::string& rel, const std::string& text) const {
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  std::string get(const std::string& rel) const {
    std::ifstream f(dir_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  bool exists(const std::string& rel) const { return fs::exists(dir_ / rel); }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_, old_;
};

// Number of lines of a text.
inline int lines_count(const std::string& text) {
  int n = 0;
  for (char ch : text) n += (ch == '\n');
  return n;
}

// Nine text lines, as every data file of a case begins.
inline std::string nine_lines(const std::string& title) {
  std::string s = title + "\n";
  for (int i = 0; i < 8; ++i) s += "komentarz\n";
  return s;
}
