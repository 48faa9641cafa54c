// uses_zelbaros: reads a case, runs it in memory and says how it went; a
// program built outside the project against its installed package.
//
//   uses_zelbaros CASE_DIR
#include <cstdio>

#include <zelbaros/version.hpp>
#include <zelbaros/zelbaros.hpp>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uses_zelbaros CASE_DIR\n");
    return 64;
  }
  const zelbaros::ReadResult in = zelbaros::read_case(argv[1]);
  if (in.status != zelbaros::ReadStatus::Read) {
    std::fprintf(stderr, "%s\n", in.refusal.c_str());
    return 1;
  }
  const zelbaros::RunResult r = zelbaros::run(in.data);
  if (r.status != zelbaros::Status::Finished || r.bearings.size() != in.data.supports.size()) {
    std::fprintf(stderr, "run of %s did not finish: %s\n", in.data.NAZWA.c_str(),
                 r.stop.message.c_str());
    return 1;
  }
  std::printf("zelbaros %s: case %s finished, %zu bearings, eps %.5f\n", ZELBAROS_VERSION,
              in.data.NAZWA.c_str(), r.bearings.size(), r.bearings[0].EPS);
  return 0;
}
