// fuzz_jobdir: the readers of a job directory on any bytes. The first byte is
// the number of supports of the sweep's case (0 to 9); the rest is split at
// each byte 0x1E into manifest.json and the parts of tasks 0, 1, 2, ... Every
// input must end in a manifest and parts, or in a refusal with its message,
// never in a crash or a hang; what collect accepts is then written by the
// sweep's table writers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "cluster/cluster.hpp"
#include "study/study.hpp"

namespace {

namespace fs = std::filesystem;

fs::path scratch_dir() {
  char tmpl[] = "/tmp/zelbaros-fuzz-jobdir-XXXXXX";
  const char* made = ::mkdtemp(tmpl);
  const fs::path dir = made != nullptr ? fs::path(made) : fs::path("/tmp/zelbaros-fuzz-jobdir");
  fs::create_directories(dir / "parts");
  return dir;
}

void put(const fs::path& file, std::string_view bytes) {
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = scratch_dir();  // one job directory per fuzzing process
  constexpr std::size_t kParts = 4;
  if (size == 0) return 0;
  const std::size_t supports = data[0] % 10;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::size_t k = 0; k <= kParts; ++k) {
    const fs::path file = k == 0 ? zelbaros::cluster::manifest_file(dir) : zelbaros::cluster::part_file(dir, k - 1);
    std::error_code ec;
    fs::remove(file, ec);
    if (rest.data() == nullptr) continue;
    const std::size_t cut = rest.find('\x1e');
    put(file, rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  zelbaros::cluster::Manifest m;
  const std::string e = zelbaros::cluster::read_manifest(dir, m);
  if (!e.empty()) return 0;
  if (m.tasks() == 0 || m.chunk == 0 || m.chunk > m.items()) __builtin_trap();
  const zelbaros::cluster::Collected c = zelbaros::cluster::collect(dir, m, supports);
  if (c.missing.size() != c.why.size()) __builtin_trap();
  for (const std::string& why : c.why)
    if (why.empty()) __builtin_trap();  // a refusal always says why
  if (!c.missing.empty() || m.kind != "sweep") return 0;
  if (c.points.size() != m.items()) __builtin_trap();
  zelbaros::CaseData cs;
  cs.NAZWA = "FUZZ";
  cs.supports.resize(supports);
  (void)zelbaros::study::sweep_json(cs, c.points);
  (void)zelbaros::study::sweep_csv(cs, c.points);
  return 0;
}
