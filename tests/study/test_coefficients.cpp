// The coefficient table's frame: F = -K x - C xdot on the journal, x horizontal,
// y vertical upward. Checked against the .GAB of single runs, against finite
// differences of the film force, and (damping) against the film force of a
// whirling journal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "study/study.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/film_force.hpp"
#include "tests/support/run_reports.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

// A case read from an example with solvers tight enough for derivatives.
zelbaros::CaseData tight_case(const ScratchDir& scratch, const char* example, bool no_supply) {
  const zelbaros::ReadResult in = zelbaros::read_case(copy_example(scratch, example, example));
  EXPECT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  zelbaros::CaseData c = in.data;
  for (zelbaros::Support& s : c.supports) {
    s.bearing.ACC = 1.0e-9;
    s.bearing.IMAX = 200000;
    s.bearing.TOLW = 1.0e-6;
    if (no_supply) s.bearing.PZ = 0.0;
  }
  return c;
}

TEST(Frame, StiffnessIsMinusTheDerivativeOfTheFilmForce) {
  // Plain bearing under gravity (demo) and offset two-lobe bearings with a
  // side load (three_supports): every entry, cross terms and signs included.
  for (const char* example : {"demo", "three_supports"}) {
    ScratchDir scratch;
    const zelbaros::CaseData c = tight_case(scratch, example, false);
    const zelbaros::RunResult r = zelbaros::run(c);
    ASSERT_EQ(r.status, zelbaros::Status::Finished) << example << r.stop.message;
    for (std::size_t s = 0; s < r.bearings.size(); ++s) {
      const zelbaros::BearingResult& b = r.bearings[s];
      const zelbaros::BearingData& d = c.supports[s].bearing;
      const double h = 1.0e-3 * d.C;
      double fxp, fyp, fxm, fym, gxp, gyp, gxm, gym;
      film_force_at(d, c.OBR, b.x + h, b.y, fxp, fyp);
      film_force_at(d, c.OBR, b.x - h, b.y, fxm, fym);
      film_force_at(d, c.OBR, b.x, b.y + h, gxp, gyp);
      film_force_at(d, c.OBR, b.x, b.y - h, gxm, gym);
      // K = -dF/dx: column j is minus the change of F for a move along j.
      const double fd[4] = {-(fxp - fxm) / (2 * h), -(gxp - gxm) / (2 * h),
                            -(fyp - fym) / (2 * h), -(gyp - gym) / (2 * h)};
      const zelbaros::ElementCoefficients k = zelbaros::rotordynamic_coefficients(b);
      const double got[4] = {k.kxx, k.kxy, k.kyx, k.kyy};
      double scale = 0.0;
      for (double v : fd) scale = std::fmax(scale, std::fabs(v));
      const char* names[4] = {"kxx", "kxy", "kyx", "kyy"};
      // The perturbation fields and the difference of two solved fields agree
      // to the grid's accuracy (a few per cent of the largest entry where the
      // film ruptures); a wrong sign, place or scale is off by the entry itself.
      for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(got[j], fd[j], 0.03 * scale)
            << example << " support " << s + 1 << " " << names[j];
    }
  }
}

TEST(Frame, DampingOfAWhirlingJournalIsTheFilmForceAtTheSlowerSpeed) {
  // A journal whirling about the centre of a plain bearing at rate g sees the
  // film of a steady journal at speed w - 2g; without supply pressure that
  // film force is F (w - 2g) / w. Its velocity e g along the tangent t gives
  // -C t e g = -2 F g / w, so C t = 2 F / (w e): a check of the damping
  // matrix's frame and sign (and of its order: t mixes both columns).
  ScratchDir scratch;
  const zelbaros::CaseData c = tight_case(scratch, "demo", true);
  const zelbaros::RunResult r = zelbaros::run(c);
  ASSERT_EQ(r.status, zelbaros::Status::Finished) << r.stop.message;
  const double w = zelbaros::study::angular_speed(c.OBR);
  for (const zelbaros::BearingResult& b : r.bearings) {
    const zelbaros::ElementCoefficients k = zelbaros::rotordynamic_coefficients(b);
    const double e = std::hypot(b.x, b.y);
    const double tx = -std::sin(b.GAM), ty = std::cos(b.GAM);
    const double Fx = -b.WX, Fy = -b.WY;  // the film carries the load
    const double F = std::hypot(Fx, Fy);
    EXPECT_NEAR(k.cxx * tx + k.cxy * ty, 2 * Fx / (w * e), 1e-3 * 2 * F / (w * e));
    EXPECT_NEAR(k.cyx * tx + k.cyy * ty, 2 * Fy / (w * e), 1e-3 * 2 * F / (w * e));
    // A film dissipates: the damping matrix is positive definite and symmetric.
    EXPECT_GT(k.cxx, 0.0);
    EXPECT_GT(k.cyy, 0.0);
    EXPECT_GT(k.cxx * k.cyy - k.cxy * k.cyx, 0.0);
    EXPECT_NEAR(k.cxy, k.cyx, 0.02 * std::fabs(k.cxy));
  }
}

TEST(Frame, TableIsGabWithTheSignTurned) {
  for (const char* example : {"demo", "three_supports"}) {
    ScratchDir scratch;
    const fs::path dir = copy_example(scratch, example, "case");
    zelbaros::ReportOptions ro;
    const zelbaros::ReportRun run = run_reports(dir, ro);
    const zelbaros::RunResult& r = run.result;
    ASSERT_EQ(run.status, zelbaros::Status::Finished) << example;
    const zelbaros::ReadResult in = zelbaros::read_case(dir);
    std::istringstream gab(slurp(dir / "WYN" / (in.data.NAZWA + ".GAB")));
    std::string line;
    while (std::getline(gab, line) && line.find("BETA22") == std::string::npos) {
    }
    for (const zelbaros::BearingResult& b : r.bearings) {
      ASSERT_TRUE(std::getline(gab, line)) << example;
      std::istringstream row(line);
      double g[8];
      for (double& v : g) row >> v;
      const zelbaros::ElementCoefficients k = zelbaros::rotordynamic_coefficients(b);
      const double table[8] = {k.kxx, k.kxy, k.kyx, k.kyy, k.cxx, k.cxy, k.cyx, k.cyy};
      for (int j = 0; j < 8; ++j)  // .GAB has three significant digits
        EXPECT_NEAR(table[j], -g[j], 5.0e-3 * std::fabs(g[j])) << example << " column " << j;
    }
  }
}

TEST(Frame, EveryPlaceTurnsTheSameSignAndZeroHasNone) {
  // .GAF and .GAB share one layout; a zero derivative is a zero without sign
  // in every writer (a -0 would print as "-0" in one table and "0" in another).
  zelbaros::Support s;
  s.GAF = {1.0, -2.0, 0.0, 4.0, -0.0, 6.0, 7.0, 8.0};
  const zelbaros::ElementCoefficients h = zelbaros::structure_coefficients(s);
  const double got[8] = {h.kxx, h.kxy, h.kyx, h.kyy, h.cxx, h.cxy, h.cyx, h.cyy};
  const double want[8] = {-1.0, 2.0, 0.0, -4.0, 0.0, -6.0, -7.0, -8.0};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(got[j], want[j]) << j;
    if (want[j] == 0.0) {
      EXPECT_FALSE(std::signbit(got[j])) << j;
    }
  }
  zelbaros::BearingResult b;
  b.K = {s.GAF[0], s.GAF[1], s.GAF[2], s.GAF[3]};
  b.B = {s.GAF[4], s.GAF[5], s.GAF[6], s.GAF[7]};
  const zelbaros::ElementCoefficients f = zelbaros::rotordynamic_coefficients(b);
  EXPECT_EQ(std::memcmp(&f, &h, sizeof f), 0);
}

}  // namespace
