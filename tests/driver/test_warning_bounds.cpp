// Where each warning of the case reader begins: a case just inside every
// bound gives no warning of that kind, a case just outside gives it. A bound
// moved, even by a small factor, fails one of the two rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/case_builder.hpp"
#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

// Prints up to nine significant digits, enough that a value scaled by 0.99 or 1.01 still lands one
// per cent from its bound once read back.
std::string real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Each call writes the case into its own fresh scratch directory, so one row's files never reach
// another's read.
zelbaros::ReadResult read(const CaseFiles& c) {
  ScratchDir d;
  c.write(d);
  return zelbaros::read_case(d.path());
}

// Each warning's bound: the case changed to a value `at` (1 - 1 %: inside,
// 1 + 1 %: outside, for a bound that is passed from below), and a text only
// that warning holds.
struct Bound {
  const char* what;
  // Called with 0.99 for the inside row and 1.01 for the outside row.
  std::function<void(CaseFiles&, double factor)> change;
  // Every row sets this to true: bounds crossed from above divide by the factor instead, so 1.01
  // still moves the value past the bound. For example, C = 0.0003 / 1.01 × D / 2 gives 2C/D ≈
  // 0.000297.
  bool from_below;  // the warning comes when the value rises past the bound
  // Must be a substring only this warning's text holds. The two clearance rows may share one,
  // since each row changes only its own value.
  const char* says;
};

TEST(WarningBounds, EachWarningBeginsJustBeyondItsBound) {
  // The Sommerfeld number of both bearings of the plain case at its speed,
  // from which speeds are set to put it on either side of its range.
  const zelbaros::ReadResult plain = read(two_element_case());
  ASSERT_EQ(plain.status, zelbaros::ReadStatus::Read) << plain.refusal;
  // Starting at HUGE_VAL and 0 lets the first support set both extremes.
  double least = HUGE_VAL, most = 0.0;
  const auto loads = zelbaros::first_loads(plain.data);
  for (std::size_t s = 0; s < loads.size(); ++s) {
    // Each support's number comes from its bearing, the case speed and the magnitude of its first
    // load estimate.
    const double S = zelbaros::sommerfeld(plain.data.supports[s].bearing, plain.data.OBR,
                                          std::hypot(loads[s][0], loads[s][1]));
    least = std::min(least, S);
    most = std::max(most, S);
  }
  const double speed = plain.data.OBR;
  const double shaft = zelbaros::rotor_weight(plain.data).weight;
  const double D = two_element_case().bearing.D;
  const double C = two_element_case().bearing.C;
  const double g = zelbaros::kGravity;

  // Some rows cannot use the factor smoothly: they pick an exact inside value for 0.99 and an
  // exact outside value for 1.01. The film floor is 0.99 C or C, the relaxations 1 or f, the start
  // eccentricity 0.99 or 1, and the disc load the full disc weight or 98 % of it.
  const Bound bounds[] = {
      {"journal diameter 5 m", [](CaseFiles& c, double f) { c.bearing.D = 5.0 * f; }, true,
       "a journal diameter over 5 m"},
      {"relative clearance 0.01",
       [D](CaseFiles& c, double f) { c.bearing.C = 0.01 * f * D / 2.0; }, true,
       "the relative clearance 2C/D"},
      {"relative clearance 0.0003",
       [D](CaseFiles& c, double f) { c.bearing.C = 0.0003 / f * D / 2.0; }, true,
       "the relative clearance 2C/D"},
      {"viscosity 1 Pa s", [](CaseFiles& c, double f) { c.bearing.ETA = 1.0 * f; }, true,
       "Pa s is outside 1E-4 ... 1 Pa s"},
      {"viscosity 1E-4 Pa s", [](CaseFiles& c, double f) { c.bearing.ETA = 1.0e-4 / f; }, true,
       "Pa s is outside 1E-4 ... 1 Pa s"},
      {"film floor at the clearance",
       [C](CaseFiles& c, double f) { c.bearing.HLIM = f < 1.0 ? 0.99 * C : C; }, true,
       "is not below the clearance"},
      {"bearing centre X0 10 C", [C](CaseFiles& c, double f) { c.bearing.X0 = -10.0 * f * C; },
       true, "X0 = "},
      {"bearing centre Y0 10 C", [C](CaseFiles& c, double f) { c.bearing.Y0 = 10.0 * f * C; }, true,
       "Y0 = "},
      {"lobe grid 10 degrees a division",
       [](CaseFiles& c, double f) { c.bearing.seg[0] = {0.0, 340.0 * f, 0.0, 0.0, 34}; }, true,
       "coarser than 10 degrees"},
      {"lobes spanning 360 degrees",
       [](CaseFiles& c, double f) {
         // The second lobe ends at 360 × f degrees.
         c.bearing.NSEG = 2;
         c.bearing.seg[0] = {0.0, 170.0, 0.0, 0.0, 36};
         c.bearing.seg[1] = {180.0, 360.0 * f, 0.0, 0.0, 36};
       },
       true, "the lobes span more than 360 degrees"},
      {"attitude relaxation 1", [](CaseFiles& c, double f) { c.bearing.RELAX = f < 1.0 ? 1.0 : f; },
       true, "RELAX = "},
      {"Sommerfeld number 50",
       [=](CaseFiles& c, double f) {
         // The speed is scaled on the premise that the Sommerfeld number is proportional to speed.
         // The largest of the bearings' numbers then lands at 50 × f, just under or just over 50.
         c.head = " 2  2  1  0  0  " + real(speed * 50.0 * f / most);
       },
       true, "the Sommerfeld number at the first load estimate"},
      {"Sommerfeld number 0.001",
       [=](CaseFiles& c, double f) {
         // Dividing by the smallest number puts it at 0.001 / f, so 1.01 takes it just below
         // 0.001.
         c.head = " 2  2  1  0  0  " + real(speed * 0.001 / f / least);
       },
       true, "the Sommerfeld number at the first load estimate"},
      {"element length 20 m",
       [](CaseFiles& c, double f) {
         // Only the first element's length moves. The second keeps 0.5 m, so the rotor length
         // stays far from its own bound.
         c.elements = "  1  1  2  " + real(20.0 * f) + "  0.1  0.0  0.1  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n";
       },
       true, "L(1) = "},
      {"rotor length 20 m",
       [](CaseFiles& c, double f) {
         // Two halves of 10 × f make a rotor of 20 × f m.
         const std::string half = real(10.0 * f);
         c.elements = "  1  1  2  " + half + "  0.1  0.0  0.1  0.0\n  2  2  3  " + half +
                      "  0.1  0.0  0.1  0.0\n";
       },
       true, "the rotor is "},
      {"shaft diameter 5 m",
       [](CaseFiles& c, double f) {
         c.elements = "  1  1  2  0.5  " + real(5.0 * f) + "  0.0  0.1  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n";
       },
       true, "a diameter over 5 m"},
      {"reaction relaxation 1", [](CaseFiles& c, double f) { c.dok = " " + real(f < 1.0 ? 1.0 : f) + " 1.E-3 1.0 20"; },
       true, "RELAXG = "},
      {"start eccentricity 1",
       [](CaseFiles& c, double f) { c.epp = " 0.5 300.\n " + real(f < 1.0 ? 0.99 : 1.0) + " 90.\n"; },
       true, ": a start eccentricity ratio outside"},
      {"polar moment twice the diametral",
       [](CaseFiles& c, double f) {
         c.loads = "  7  -98.1\n";
         c.tar = " 2 10 0.1 " + real(0.2 * f) + "\n";
       },
       true, "is more than twice Id"},
      {"disc weight against its load",
       [g](CaseFiles& c, double f) {
         c.loads = "  7  " + real(-10.0 * g * (f < 1.0 ? 1.0 : 0.98)) + "\n";
         c.tar = " 2 10 0.1 0.2\n";
       },
       true, "less than the weight of its discs"},
      {"a load a tenth of the shaft without a disc",
       [shaft](CaseFiles& c, double f) {
         // The load is a tenth of the shaft's own weight, times f, with no disc given.
         c.loads = "  7  " + real(-0.1 * f * shaft) + "\n";
         c.tar = " 1 0 0 0\n";
       },
       true, "and no disc there in .TAR"},
  };
  for (const Bound& b : bounds) {
    for (const double f : {0.99, 1.01}) {
      CaseFiles c = two_element_case();
      b.change(c, f);
      const zelbaros::ReadResult r = read(c);
      // Every row must still be read: these values warn and are never refused.
      ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << b.what << " x" << f << ": " << r.refusal;
      std::string seen;
      for (const zelbaros::Warning& w : r.warnings) seen += w.file + ": " + w.text + "\n";
      const bool warned = seen.find(b.says) != std::string::npos;
      // With from_below true, the warning is expected exactly in the 1.01 row.
      EXPECT_EQ(warned, (f > 1.0) == b.from_below) << b.what << " x" << f << "\n" << seen;
    }
  }
}

}  // namespace
