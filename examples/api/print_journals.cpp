// print_journals: the library in a few lines. Reads the case of a directory,
// runs it in memory and prints each journal's eccentricity ratio, attitude
// angle and film stiffness coefficients; no file is written.
//
// The coefficients are those of .GAB, GAM11 ... GAM22: the derivatives of the
// film force on the journal (GAM12 = dFx/dy), so a restoring film has a
// negative GAM11 and GAM22. A rotordynamic bearing element, F = -K x - C xdot,
// takes their negatives: kxx = -GAM11, kxy = -GAM12, kyx = -GAM21, kyy = -GAM22.
//
//   print_journals path/to/case [speed in rev/min]
#include <cstdio>
#include <cstdlib>

#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: print_journals CASE_DIR [SPEED_RPM]\n");
    return 1;
  }
  zelbaros::ReadResult in = zelbaros::read_case(argv[1]);
  if (in.status != zelbaros::ReadStatus::Read) {
    std::fprintf(stderr, "%s\n", in.refusal.c_str());
    return 1;
  }
  if (argc == 3) in.data.OBR = std::atof(argv[2]);  // the same case at another speed

  const zelbaros::RunResult r = zelbaros::run(in.data);
  if (r.status != zelbaros::Status::Finished) {
    std::fprintf(stderr, "%s\n", r.stop.message.c_str());
    return zelbaros::exit_status(r.status);
  }
  // r.passes holds every block of the map, the initial one first; the last
  // one's ITERG is the number of passes of the global loop (as the map says).
  std::printf("case %s at %g rev/min, %d passes\n", in.data.NAZWA.c_str(), in.data.OBR,
              r.passes.back().ITERG);
  std::printf("%-7s %8s %10s %12s %12s %12s %12s\n", "support", "eps", "gam [deg]",
              "GAM11 [N/m]", "GAM12 [N/m]", "GAM21 [N/m]", "GAM22 [N/m]");
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const zelbaros::BearingResult& b = r.bearings[s];
    std::printf("%-7zu %8.5f %10.3f %12.5e %12.5e %12.5e %12.5e\n", s + 1, b.EPS,
                b.GAM * 180.0 / 3.141592653589793, b.K[0], b.K[1], b.K[2], b.K[3]);
  }
  return 0;
}
