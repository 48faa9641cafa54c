// fuzz_case: the reading of a whole case from bytes, through the library's
// case reader. The input is split at each byte 0x1E into the files .WIR,
// .DOK, .EPP, .GAF, .II1 ... .II9, .OLE and .TAR of the case FUZZCASE (an
// empty .OLE part leaves the case without its oil, an empty .TAR part
// without discs); the case is read with its oil,
// as a run at the running temperature reads it. Every input must end in a
// case or a refusal with its message, never in a crash or a hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "zelbaros/zelbaros.hpp"

namespace {

namespace fs = std::filesystem;

fs::path scratch_dir() {
  char tmpl[] = "/tmp/zelbaros-fuzz-case-XXXXXX";
  const char* made = ::mkdtemp(tmpl);
  const fs::path dir = made != nullptr ? fs::path(made) : fs::path("/tmp/zelbaros-fuzz-case");
  fs::create_directories(dir / "DAN");
  if (std::FILE* f = std::fopen((dir / "DAN/AANAZWA").c_str(), "wb")) {
    std::fputs("1\n2\n3\n4\n5\n6\n7\n8\n9\nFUZZCASE\n", f);
    std::fclose(f);
  }
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = scratch_dir();  // one case directory per fuzzing process
  static const char* const kExt[] = {".WIR", ".DOK", ".EPP", ".GAF", ".II1", ".II2", ".II3",
                                     ".II4", ".II5", ".II6", ".II7", ".II8", ".II9", ".OLE", ".TAR"};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* ext : kExt) {
    const std::size_t cut = rest.find('\x1e');
    const std::string_view part = rest.substr(0, cut);
    const fs::path file = dir / "DAN" / (std::string("FUZZCASE") + ext);
    std::error_code ignored;
    if (part.empty() && (std::string_view(ext) == ".OLE" || std::string_view(ext) == ".TAR")) {
      fs::remove(file, ignored);
    } else if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
      std::fwrite(part.data(), 1, part.size(), f);
      std::fclose(f);
    }
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  const zelbaros::ReadResult r = zelbaros::read_case(dir, zelbaros::Search::Standard, true);
  if (r.status != zelbaros::ReadStatus::Read && r.refusal.empty()) __builtin_trap();
  return 0;
}
