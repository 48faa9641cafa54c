// The cases of the source tree's examples/ folder: where they are, a copy of
// one in a scratch directory, and a copy's speed changed in its .WIR file.
#pragma once

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/scratch_dir.hpp"

#ifndef ZELBAROS_EXAMPLES
#error "ZELBAROS_EXAMPLES must name the examples folder"
#endif

namespace zelbaros::test_support {

// examples/<name> of the source tree (the folder itself when `name` is empty).
inline fs::path example_dir(const std::string& name = "") {
  const fs::path examples(ZELBAROS_EXAMPLES);
  return name.empty() ? examples : examples / name;
}

// DAN/ of examples/<example> copied into `dir` (made when missing), in place
// of any DAN/ there; returns `dir`.
inline fs::path copy_example(const std::string& example, const fs::path& dir) {
  fs::create_directories(dir);
  fs::remove_all(dir / "DAN");
  fs::copy(example_dir(example) / "DAN", dir / "DAN", fs::copy_options::recursive);
  return dir;
}

// A copy of an example's DAN/ in scratch/as, with an empty WYN/.
inline fs::path copy_example(const ScratchDir& scratch, const std::string& example,
                             const std::string& as) {
  const fs::path dir = scratch.path() / as;
  fs::create_directories(dir / "WYN");
  return copy_example(example, dir);
}

// The speed in the rotor data: the last value of the tenth line of .WIR.
inline void set_speed_in_file(const fs::path& wir, const std::string& speed) {
  std::string text = slurp(wir);
  std::size_t pos = 0;
  for (int line = 1; line < 10; ++line) pos = text.find('\n', pos) + 1;
  const std::size_t end = text.find('\n', pos);
  const std::string line =
      std::regex_replace(text.substr(pos, end - pos), std::regex(R"(\S+\s*$)"), speed);
  std::ofstream(wir, std::ios::binary) << text.substr(0, pos) + line + text.substr(end);
}

}  // namespace zelbaros::test_support
