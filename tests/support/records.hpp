// The records (lines) of a text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zelbaros::test_support {

// The records of a text, without their line ends.
inline std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The number of lines of a text (its line ends).
inline int lines_count(const std::string& text) {
  int n = 0;
  for (char ch : text) n += (ch == '\n');
  return n;
}

}  // namespace zelbaros::test_support
