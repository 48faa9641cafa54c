// Helpers of the driver tests: the scratch working directory with DAN/ and
// WYN/, and small text helpers for case files.
#pragma once

#include <filesystem>
#include <string>

#include "tests/scratch_dir.hpp"

namespace fs = std::filesystem;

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
