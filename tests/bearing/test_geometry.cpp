// Film geometry (szczel), the reading of a bearing data file (read_bearing),
// the bearing at shaft speed (dane) and the load in its terms (obciazenie).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "bearing/bearing.hpp"
#include "tests/support/bearing_file.hpp"
#include "tests/support/bearing_routines.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::bearing::Line;
using zelbaros::bearing::Workspace;

// Film of the journal (EPS, GAM) in a segment centred at (O1, O2), from the
// journal's position relative to that centre: h = 1 - e . (cos phi, sin phi).
void expect_geometric_film(const Line& H, const Line& DH, double EPS, double GAM, double O1,
                           double O2, double FI1, double DFI, int NFI1, double tol) {
  const double ex = EPS * std::cos(GAM) - O1;
  const double ey = EPS * std::sin(GAM) - O2;
  for (int I = 1; I <= NFI1; ++I) {
    const double phi = FI1 + (I - 1) * DFI;
    ASSERT_TRUE(std::isfinite(H(I)) && std::isfinite(DH(I))) << "node " << I;
    EXPECT_NEAR(H(I), 1.0 - (ex * std::cos(phi) + ey * std::sin(phi)), tol) << "node " << I;
    EXPECT_NEAR(DH(I), ex * std::sin(phi) - ey * std::cos(phi), tol) << "node " << I;
  }
}

void film(Workspace& ws, double EPS, double GAM, double O1, double O2, double FI1, double DFI,
          int NFI1, double HMIN = 0.0) {
  zelbaros::bearing::szczel(ws, EPS, GAM, O1, O2, FI1, DFI, NFI1, ws.H, ws.DH, HMIN);
}

TEST(Szczel, ZeroOffsetTakesTheJournalPositionAsItIs) {
  Workspace ws;
  const double EPS = 0.7, GAM = 1.1, FI1 = 0.3, DFI = 0.05;
  film(ws, EPS, GAM, 0.0, 0.0, FI1, DFI, 73);
  double k = 0.0;
  for (int I = 1; I <= 73; ++I, k += 1.0) {
    const double phi = FI1 + k * DFI;
    EXPECT_EQ(ws.H(I), 1.0 - EPS * std::cos(phi - GAM)) << I;
    EXPECT_EQ(ws.DH(I), EPS * std::sin(phi - GAM)) << I;
  }
}

TEST(Szczel, CentredJournalIsSeenFromTheLobeCentre) {
  // EPSO = R0 and GAMO = pi + BETO: the lobe sees the journal displaced
  // towards the bearing centre.
  Workspace ws;
  const double O1 = -0.3, O2 = 0.4;  // R0 = 0.5, BETO = pi - atan(4/3)
  const double BETO = kPi - std::atan(4.0 / 3.0);
  film(ws, 0.0, 0.0, O1, O2, 0.0, 2.0 * kPi / 36, 37);
  for (int I = 1; I <= 37; ++I) {
    const double phi = (I - 1) * (2.0 * kPi / 36);
    EXPECT_NEAR(ws.H(I), 1.0 - 0.5 * std::cos(phi - (kPi + BETO)), 1e-15) << I;
  }
}

TEST(Szczel, LobeCentreBetweenBearingAndJournal) {
  // The three centres on a line: Q = 0, delta = pi, EPSO = 0.25, GAMO = 0.
  Workspace ws;
  const double DFI = 2.0 * kPi / 24;
  film(ws, 0.5, 0.0, 0.25, 0.0, 0.0, DFI, 25);
  double k = 0.0;
  for (int I = 1; I <= 25; ++I, k += 1.0) {
    EXPECT_EQ(ws.H(I), 1.0 - 0.25 * std::cos(k * DFI - 0.0)) << I;
  }
}

// Offset lobes in every quadrant, the journal on either side of the offset
// line: the film agrees with the plain geometry of the two centres.
struct OffsetCase {
  double EPS, GAM, O1, O2;
};

class SzczelOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(SzczelOffset, AgreesWithTheGeometryOfTheCentres) {
  const OffsetCase c = GetParam();
  Workspace ws;
  const double FI1 = 0.2, DFI = 0.08;
  film(ws, c.EPS, c.GAM, c.O1, c.O2, FI1, DFI, 61);
  expect_geometric_film(ws.H, ws.DH, c.EPS, c.GAM, c.O1, c.O2, FI1, DFI, 61, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, SzczelOffset,
                         testing::Values(OffsetCase{0.4, 0.3, 0.2, 0.1},
                                         OffsetCase{0.4, 1.2, 0.2, 0.1},
                                         OffsetCase{0.6, 2.0, -0.25, 0.15},
                                         OffsetCase{0.6, 4.0, -0.25, 0.15},
                                         OffsetCase{0.3, 3.5, -0.1, -0.3},
                                         OffsetCase{0.3, 5.9, 0.3, -0.2},
                                         OffsetCase{0.5, 1.0, 0.0, 0.25},
                                         OffsetCase{0.5, 5.0, 0.0, -0.25},
                                         OffsetCase{0.0, 0.0, 0.3, -0.2}));

TEST(Szczel, FourLobeBoreOnTheAxesGivesNoNaN) {
  // Lobes offset along the axes, the journal on the x axis: the centres of
  // the x lobes are collinear with the journal. Rounding then makes the
  // quantities under the square roots slightly negative (at EPS = 0.17,
  // 0.19, 0.22 ... for R0 = 0.2, and one ulp off the lobe centre at 0.3).
  const double offs[4][2] = {{0.2, 0.0}, {0.0, 0.2}, {-0.2, 0.0}, {0.0, -0.2}};
  const double FI1 = 0.0, DFI = 2.0 * kPi / 72;
  Workspace ws;
  for (int i = 1; i <= 79; ++i) {  // EPS + R0 < 1: the film stays open
    const double EPS = i / 100.0;
    for (const auto& o : offs) {
      film(ws, EPS, 0.0, o[0], o[1], FI1, DFI, 73);
      SCOPED_TRACE("EPS " + std::to_string(EPS) + " offset " + std::to_string(o[0]) + "," +
                   std::to_string(o[1]));
      expect_geometric_film(ws.H, ws.DH, EPS, 0.0, o[0], o[1], FI1, DFI, 73, 1e-7);
    }
  }
  // The journal one ulp from the centre of a lobe offset by 0.3 along x.
  const double EPS = std::nextafter(0.3, 0.0);
  film(ws, EPS, 0.0, 0.3, 0.0, FI1, DFI, 73);
  expect_geometric_film(ws.H, ws.DH, EPS, 0.0, 0.3, 0.0, FI1, DFI, 73, 1e-7);
}

TEST(Szczel, FilmFloorIsReportedOncePerNode) {
  Rig rig;
  Workspace& ws = rig.ws;
  const double EPS = 0.9, GAM = 1.0, HMIN = 0.2, DFI = 2.0 * kPi / 72;
  film(ws, EPS, GAM, 0.0, 0.0, 0.0, DFI, 73, HMIN);
  int thin = 0;
  double k = 0.0;
  for (int I = 1; I <= 73; ++I, k += 1.0) {
    const double h = 1.0 - EPS * std::cos(k * DFI - GAM);
    if (h < HMIN) {
      ++thin;
      EXPECT_EQ(ws.H(I), HMIN) << I;
    } else {
      EXPECT_EQ(ws.H(I), h) << I;
    }
    EXPECT_EQ(ws.DH(I), EPS * std::sin(k * DFI - GAM)) << I;
  }
  ASSERT_GT(thin, 2);
  EXPECT_EQ(rig.seen.log, std::vector<std::string>(static_cast<std::size_t>(thin), "film_floor"));
}

// ------------------------------------------------------- read_bearing, dane

const std::string kShown = "DAN/PROBA.II1";  // the name the refusals give the file

// Reads the bearing data file `text` into `data`, for a shaft speed OBR.
Ending read_file(const std::string& text, zelbaros::BearingData& data,
                 double OBR = 3000.0) {
  ScratchDir d;
  d.put(kShown, text);
  zelbaros::textio::Input in;
  EXPECT_TRUE(in.open((d.path() / kShown).string(), 5, kShown));
  return ending_of([&] { zelbaros::bearing::read_bearing(in, data, OBR); });
}

TEST(ReadBearing, ReadsTheFileAndDaneDerivesTheScales) {
  const std::array<std::string, 5> groups = {
      "0.001 -0.002 0.02 0.1 0.05 1.0E-4 2 5.0E-6",
      "-60.0 120.0\n 120.0 300.0 2.0E5",  // split over two lines
      "0.5 0.0 -0.5, 0.0",
      "24 36",
      "6 1.0E-4 500 0.1 0.01 50 0.5 20 0.8 extra values ignored",
  };
  zelbaros::BearingData d;
  ASSERT_EQ(read_file(bearing_text(d, groups), d), returned());

  // As read: angles in degrees.
  EXPECT_EQ(d.X0, 0.001);
  EXPECT_EQ(d.Y0, -0.002);
  EXPECT_EQ(d.ETA, 0.02);
  EXPECT_EQ(d.D, 0.1);
  EXPECT_EQ(d.LB, 0.05);
  EXPECT_EQ(d.C, 1.0e-4);
  EXPECT_EQ(d.NSEG, 2);
  EXPECT_EQ(d.HLIM, 5.0e-6);
  EXPECT_EQ(d.seg[0].FI1, -60.0);
  EXPECT_EQ(d.seg[0].FI2, 120.0);
  EXPECT_EQ(d.seg[1].FI1, 120.0);
  EXPECT_EQ(d.seg[1].FI2, 300.0);
  EXPECT_EQ(d.PZ, 2.0e5);
  EXPECT_EQ(d.seg[0].OFF1, 0.5);
  EXPECT_EQ(d.seg[0].OFF2, 0.0);
  EXPECT_EQ(d.seg[1].OFF1, -0.5);
  EXPECT_EQ(d.seg[1].OFF2, 0.0);
  EXPECT_EQ(d.seg[0].NPTS, 24);
  EXPECT_EQ(d.seg[1].NPTS, 36);
  EXPECT_EQ(d.NZ, 6);
  EXPECT_EQ(d.ACC, 1.0e-4);
  EXPECT_EQ(d.IMAX, 500);
  EXPECT_EQ(d.DEPS, 0.1);
  EXPECT_EQ(d.TOLW, 0.01);
  EXPECT_EQ(d.ISOM, 50);
  EXPECT_EQ(d.TOLG, 0.5);
  EXPECT_EQ(d.ITGMAX, 20);
  EXPECT_EQ(d.RELAX, 0.8);

  // At the shaft speed: angles in radians, and the scales.
  const double OBR = 3000.0;
  zelbaros::bearing::Bearing B;
  zelbaros::bearing::dane(d, OBR, B);
  const double DEG = kPi / 180.0;
  EXPECT_EQ(B.LB, d.LB);
  EXPECT_EQ(B.X0, 0.001);
  EXPECT_EQ(B.Y0, -0.002);
  EXPECT_EQ(B.C, 1.0e-4);
  EXPECT_EQ(B.NSEG, 2);
  EXPECT_EQ(B.FIP(1, 1), -60.0 * DEG);
  EXPECT_EQ(B.FIP(1, 2), 120.0 * DEG);
  EXPECT_EQ(B.FIP(2, 1), 120.0 * DEG);
  EXPECT_EQ(B.FIP(2, 2), 300.0 * DEG);
  EXPECT_EQ(B.OFF(1, 1), 0.5);
  EXPECT_EQ(B.OFF(2, 1), -0.5);
  EXPECT_EQ(B.NPTS(1), 24);
  EXPECT_EQ(B.NPTS(2), 36);
  EXPECT_EQ(B.NZ, 6);
  EXPECT_EQ(B.ACC, 1.0e-4);
  EXPECT_EQ(B.IMAX, 500);
  EXPECT_EQ(B.DEPS, 0.1);
  EXPECT_EQ(B.TOLW, 0.01);
  EXPECT_EQ(B.ISOM, 50);
  EXPECT_EQ(B.TOLG, 0.5 * DEG);
  EXPECT_EQ(B.ITGMAX, 20);
  EXPECT_EQ(B.RELAX, 0.8);
  EXPECT_EQ(B.DEG, DEG);
  EXPECT_EQ(B.LD, 0.05 / 0.1);
  EXPECT_EQ(B.HMIN, 5.0e-6 / 1.0e-4);

  // Physical scales: PSI = 2e-3, OMR = 100 pi.
  const double OMR = kPi * OBR / 30.0, PSI = 2.0 * 1.0e-4 / 0.1;
  EXPECT_DOUBLE_EQ(B.FS, 0.1 * 0.05 * 0.02 * OMR / (PSI * PSI));
  EXPECT_DOUBLE_EQ(B.PS, 0.02 * OMR / (PSI * PSI));
  EXPECT_DOUBLE_EQ(B.PZB, 2.0e5 / B.PS);
  EXPECT_DOUBLE_EQ(B.GMS, 0.02 * OMR * OMR * 0.05 * 0.05 * 0.05 * 0.1 / (1000.0 * 1.0e-4));
  EXPECT_DOUBLE_EQ(B.QS, OMR * 0.1 * 0.05 * 1.0e-4);
  EXPECT_DOUBLE_EQ(B.KS, 2.0 * 0.05 * 0.02 * OMR / (PSI * PSI * PSI));
  EXPECT_DOUBLE_EQ(B.BS, B.KS / OMR);

  // The load in the bearing's terms.
  double W0 = 0.0, ALFA = 0.0;
  zelbaros::bearing::obciazenie(B, 300.0, -400.0, W0, ALFA);
  EXPECT_DOUBLE_EQ(W0, 500.0 / B.FS);
  EXPECT_DOUBLE_EQ(ALFA, 2.0 * kPi - std::atan(4.0 / 3.0));
}

struct LoadCase {
  double WX, WY, ALFA;
};

class ObciazenieDirection : public testing::TestWithParam<LoadCase> {};

TEST_P(ObciazenieDirection, AlfaInEveryQuadrantAndOnTheAxes) {
  const LoadCase c = GetParam();
  const zelbaros::BearingData d = plain_bearing();
  zelbaros::bearing::Bearing B;
  zelbaros::bearing::dane(d, 1500.0, B);
  double W0 = -1.0, ALFA = -1.0;
  zelbaros::bearing::obciazenie(B, c.WX, c.WY, W0, ALFA);
  EXPECT_DOUBLE_EQ(ALFA, c.ALFA);
  EXPECT_DOUBLE_EQ(W0, std::hypot(c.WX, c.WY) / B.FS);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, ObciazenieDirection,
    testing::Values(LoadCase{3.0, 4.0, std::atan(4.0 / 3.0)},
                    LoadCase{-3.0, 4.0, kPi - std::atan(4.0 / 3.0)},
                    LoadCase{-3.0, -4.0, kPi + std::atan(4.0 / 3.0)},
                    LoadCase{3.0, -4.0, 2.0 * kPi - std::atan(4.0 / 3.0)},
                    LoadCase{5.0, 0.0, 0.0}, LoadCase{-5.0, 0.0, kPi},
                    LoadCase{0.0, 5.0, kPi / 2.0}, LoadCase{0.0, -5.0, 1.5 * kPi},
                    LoadCase{0.0, 0.0, 0.0}));

// A bad value is refused right after the group that holds it, naming the
// value and its line. (A zero speed, which dane once refused, is now refused
// with the rotor data: see the driver's refusal table.)
struct Refusal {
  const char* label;
  void (*change)(zelbaros::BearingData&);
  const char* named;  // "NAME = value" of the message
  int line;
};

class ReadBearingRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ReadBearingRefuses, BadValueWithItsNameAndLine) {
  const Refusal c = GetParam();
  zelbaros::BearingData d = plain_bearing();
  c.change(d);
  zelbaros::BearingData read;
  EXPECT_EQ(read_file(bearing_text(d), read),
            refused(std::string("BLEDNE DANE: ") + c.named + " - KANAL 5, ZBIOR " + kShown +
                         ", WIERSZ " + std::to_string(c.line)));
}

using Data = zelbaros::BearingData;

INSTANTIATE_TEST_SUITE_P(
    BadData, ReadBearingRefuses,
    testing::Values(
        Refusal{"nseg0", [](Data& d) { d.NSEG = 0; }, "NSEG = 0", kLineG1},
        Refusal{"nseg5", [](Data& d) { d.NSEG = 5; }, "NSEG = 5", kLineG1},
        Refusal{"eta", [](Data& d) { d.ETA = -0.02; }, "ETA = -0.02", kLineG1},
        Refusal{"d", [](Data& d) { d.D = 0.0; }, "D = 0", kLineG1},
        Refusal{"lb", [](Data& d) { d.LB = -0.05; }, "LB = -0.05", kLineG1},
        Refusal{"c", [](Data& d) { d.C = 0.0; }, "C = 0", kLineG1},
        Refusal{"fi2", [](Data& d) { d.seg[0].FI1 = d.seg[0].FI2 = 90.0; }, "FIP(1,2) = 90",
                kLineG2},
        Refusal{"fi2_second",
                [](Data& d) {
                  d.NSEG = 2;
                  d.seg[0] = {0.0, 180.0, 0.0, 0.0, 36};
                  d.seg[1] = {270.0, 200.0, 0.0, 0.0, 36};
                },
                "FIP(2,2) = 200", kLineG2},
        // A lobe spans at most the circle: a huge span would overflow the grid advice.
        Refusal{"span_huge", [](Data& d) { d.seg[0] = {0.0, 1.0e10, 0.0, 0.0, 36}; },
                "FIP(1,2) = 1E+10", kLineG2},
        Refusal{"span_361", [](Data& d) { d.seg[0] = {-0.5, 360.5, 0.0, 0.0, 36}; },
                "FIP(1,2) = 360.5", kLineG2},
        Refusal{"npts_odd", [](Data& d) { d.seg[0].NPTS = 35; }, "NPTS(1) = 35", kLineG4},
        Refusal{"npts_big", [](Data& d) { d.seg[0].NPTS = 74; }, "NPTS(1) = 74", kLineG4},
        Refusal{"npts_zero", [](Data& d) { d.seg[0].NPTS = 0; }, "NPTS(1) = 0", kLineG4},
        Refusal{"nz_odd", [](Data& d) { d.NZ = 3; }, "NZ = 3", kLineG5},
        Refusal{"nz_big", [](Data& d) { d.NZ = 10; }, "NZ = 10", kLineG5},
        Refusal{"imax", [](Data& d) { d.IMAX = 1; }, "IMAX = 1", kLineG5},
        Refusal{"isom", [](Data& d) { d.ISOM = 0; }, "ISOM = 0", kLineG5},
        Refusal{"itgmax", [](Data& d) { d.ITGMAX = 0; }, "ITGMAX = 0", kLineG5},
        // Limits that would let a counter overflow or a run go on for ever.
        Refusal{"itgmax_huge", [](Data& d) { d.ITGMAX = 2147483647; }, "ITGMAX = 2147483647",
                kLineG5},
        Refusal{"isom_huge", [](Data& d) { d.ISOM = 1001; }, "ISOM = 1001", kLineG5},
        Refusal{"imax_huge", [](Data& d) { d.IMAX = 1000001; }, "IMAX = 1000001", kLineG5},
        // Tolerances that can never be met.
        Refusal{"tolw_neg", [](Data& d) { d.TOLW = -1.0E-3; }, "TOLW = -0.001", kLineG5},
        Refusal{"tolg_neg", [](Data& d) { d.TOLG = -0.1; }, "TOLG = -0.1", kLineG5},
        Refusal{"acc_neg", [](Data& d) { d.ACC = -1.0E-6; }, "ACC = -1E-06", kLineG5},
        // Scales that are not finite numbers: the search would see no load.
        Refusal{"c_tiny", [](Data& d) { d.C = 1.0E-301; }, "FS = INF", kLineG1},
        Refusal{"eta_huge", [](Data& d) { d.ETA = 1.0E308; }, "FS = INF", kLineG1},
        Refusal{"lb_huge", [](Data& d) { d.LB = 1.0E308; }, "LD = INF", kLineG1},
        Refusal{"pz_huge",
                [](Data& d) {
                  d.PZ = 1.0E308;  // against a pressure scale below 1 Pa
                  d.ETA = 1.0E-6;
                  d.C = 1.0E-2;
                },
                "PZB = INF", kLineG2}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.label); });

// A value that a null or a slash leaves without any value is refused by
// name; a speed that makes the scales overflow is refused with the file.
TEST(ReadBearing, ValuesLeftWithoutValueAndOverflowingSpeedsAreRefused) {
  struct Row {
    std::size_t group;  // 0..4
    const char* text;
    const char* named;
    int line;
  };
  const Row rows[] = {
      {0, " ,, 0.02 0.1 0.1 1.0E-4 1 1.0E-7", "X0 = (BRAK WARTOSCI)", kLineG1},
      {0, " 0 0 0.02 0.1 0.1 1.0E-4 1 /", "HLIM = (BRAK WARTOSCI)", kLineG1},
      {1, " 0 360 /", "PZ = (BRAK WARTOSCI)", kLineG2},
      {2, " /", "OFF(1,1) = (BRAK WARTOSCI)", kLineG3},
      {3, " ,", "NPTS(1) = (BRAK WARTOSCI)", kLineG4},
      {4, " 8, , 5000, 0.1, 1.E-3, 100, 0.1, 50, 1.0", "ACC = (BRAK WARTOSCI)", kLineG5},
      {4, " 8 1.E-6 5000 0.1 1.E-3 100 0.1 50 ,,", "RELAX = (BRAK WARTOSCI)", kLineG5},
  };
  for (const Row& r : rows) {
    std::array<std::string, 5> groups;
    groups[r.group] = r.text;
    zelbaros::BearingData read;
    EXPECT_EQ(read_file(bearing_text(plain_bearing(), groups), read),
              refused(std::string("BLEDNE DANE: ") + r.named + " - KANAL 5, ZBIOR " + kShown +
                           ", WIERSZ " + std::to_string(r.line)))
        << r.text;
  }
  for (double OBR : {1.0E308, -1.0E308}) {
    zelbaros::BearingData read;
    const Ending e = read_file(bearing_text(plain_bearing()), read, OBR);
    EXPECT_EQ(e.status, zelbaros::Status::Refused) << OBR;
    EXPECT_NE(e.refusal.find(std::string("FS = ") + (OBR > 0 ? "INF" : "-INF")), std::string::npos)
        << e.refusal;
  }
}

}  // namespace
