// Fixture of the study tests: example cases copied into scratch directories,
// a case's speed changed in its .WIR file, files read whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/support/scratch_dir.hpp"

#ifndef ZELBAROS_EXAMPLES
#error "ZELBAROS_EXAMPLES must name the examples folder"
#endif

namespace study_fixture {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A copy of an example's DAN/ in scratch/as, with an empty WYN/.
inline fs::path copy_example(const ScratchDir& scratch, const std::string& example,
                             const std::string& as) {
  const fs::path dir = scratch.path() / as;
  fs::create_directories(dir / "WYN");
  fs::copy(fs::path(ZELBAROS_EXAMPLES) / example / "DAN", dir / "DAN",
           fs::copy_options::recursive);
  return dir;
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

inline const char* const kReports[] = {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"};

}  // namespace study_fixture
