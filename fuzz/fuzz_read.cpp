// fuzz_read: the free-format data reader on any bytes. The first byte picks
// the kinds of up to eight targets (a bit each: integer or real); the rest is
// the file. Every input must end in values or in a refusal, never in a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "textio/textio.hpp"

namespace {

std::string scratch_file() {
  char tmpl[] = "/tmp/zelbaros-fuzz-read-XXXXXX";
  const int fd = ::mkstemp(tmpl);
  if (fd >= 0) ::close(fd);
  return tmpl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = scratch_file();  // one file per fuzzing process
  if (size == 0) return 0;
  const unsigned kinds = data[0];
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  zelbaros::textio::Input in;
  if (!in.open(path, 2, "DAN/FUZZ.WIR")) return 0;
  try {
    for (int group = 0; group < 4; ++group) {
      int i[8] = {};
      double d[8] = {};
      std::vector<zelbaros::textio::Target> t;
      for (unsigned k = 0; k < 1 + (kinds >> 5) % 8; ++k) {
        if (kinds & (1u << k)) t.emplace_back(i[k]);
        else t.emplace_back(d[k]);
      }
      zelbaros::textio::read_targets(in, t);
      zelbaros::textio::skip_lines(in, group % 2);
    }
    (void)zelbaros::textio::read_text(in, 8);
  } catch (const zelbaros::textio::Refused& r) {
    if (r.message.empty()) __builtin_trap();  // a refusal always says why
  }
  return 0;
}
