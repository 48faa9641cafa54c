// Film geometry (szczel) and the reading of the bearing data (dane).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bearing/bearing.hpp"
#include "tests/bearing/fixtures.hpp"

namespace {

using bearing::Line;
using bearing::Workspace;
using bearing_test::kPi;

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
  bearing::szczel(ws, EPS, GAM, O1, O2, FI1, DFI, NFI1, ws.H, ws.DH, HMIN);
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

TEST(Szczel, FilmFloorWarnsOncePerNode) {
  Workspace ws;
  bearing_test::Messages msg(ws);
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
  std::string expected;
  for (int i = 0; i < thin; ++i) {
    expected += "\n\n" + std::string(15, ' ') + " UWAGA :  H(I) .LE. HMIN \n\n\n";
  }
  EXPECT_EQ(msg.sld.text(), expected);
  EXPECT_EQ(msg.console.text(), expected);
}

// ---------------------------------------------------------------- dane

TEST(Dane, ReadsTheFileAndDerivesTheScales) {
  bearing_test::BearingGroups g;
  g.g1 = "0.001 -0.002 0.02 0.1 0.05 1.0E-4 2 5.0E-6";
  g.g2 = "-60.0 120.0\n 120.0 300.0 2.0E5";  // split over two lines
  g.g3 = "0.5 0.0 -0.5, 0.0";
  g.g4 = "24 36";
  g.g5 = "6 1.0E-4 500 0.1 0.01 50 0.5 20 0.8 extra values ignored";
  bearing_test::ScratchFile f("scales.II1", bearing_test::bearing_file(g));
  Workspace ws;
  const double OBR = 3000.0;
  const auto r = bearing_test::run_dane(ws, f.path(), 300.0, -400.0, OBR);

  const double DEG = kPi / 180.0;
  EXPECT_EQ(r.X0, 0.001);
  EXPECT_EQ(r.Y0, -0.002);
  EXPECT_EQ(r.C, 1.0e-4);
  EXPECT_EQ(r.NSEG, 2);
  EXPECT_EQ(r.FIP(1, 1), -60.0 * DEG);
  EXPECT_EQ(r.FIP(1, 2), 120.0 * DEG);
  EXPECT_EQ(r.FIP(2, 1), 120.0 * DEG);
  EXPECT_EQ(r.FIP(2, 2), 300.0 * DEG);
  EXPECT_EQ(r.OFF(1, 1), 0.5);
  EXPECT_EQ(r.OFF(2, 1), -0.5);
  EXPECT_EQ(r.NPTS(1), 24);
  EXPECT_EQ(r.NPTS(2), 36);
  EXPECT_EQ(ws.b1.NZ, 6);
  EXPECT_EQ(ws.b1.ACC, 1.0e-4);
  EXPECT_EQ(ws.b1.IMAX, 500);
  EXPECT_EQ(r.DEPS, 0.1);
  EXPECT_EQ(r.TOLW, 0.01);
  EXPECT_EQ(r.ISOM, 50);
  EXPECT_EQ(r.TOLG, 0.5 * DEG);
  EXPECT_EQ(r.ITGMAX, 20);
  EXPECT_EQ(r.RELAX, 0.8);
  EXPECT_EQ(r.DEG, DEG);
  EXPECT_EQ(r.LD, 0.05 / 0.1);
  EXPECT_EQ(r.HMIN, 5.0e-6 / 1.0e-4);

  // Physical scales: PSI = 2e-3, OMR = 100 pi.
  const double OMR = kPi * OBR / 30.0, PSI = 2.0 * 1.0e-4 / 0.1;
  EXPECT_DOUBLE_EQ(r.FS, 0.1 * 0.05 * 0.02 * OMR / (PSI * PSI));
  EXPECT_DOUBLE_EQ(r.PS, 0.02 * OMR / (PSI * PSI));
  EXPECT_DOUBLE_EQ(r.W0, 500.0 / r.FS);
  EXPECT_DOUBLE_EQ(r.PZB, 2.0e5 / r.PS);
  EXPECT_DOUBLE_EQ(r.GMS, 0.02 * OMR * OMR * 0.05 * 0.05 * 0.05 * 0.1 / (1000.0 * 1.0e-4));
  EXPECT_DOUBLE_EQ(r.QS, OMR * 0.1 * 0.05 * 1.0e-4);
  EXPECT_DOUBLE_EQ(r.KS, 2.0 * 0.05 * 0.02 * OMR / (PSI * PSI * PSI));
  EXPECT_DOUBLE_EQ(r.BS, r.KS / OMR);
}

struct LoadCase {
  double WX, WY, ALFA;
};

class DaneLoadDirection : public testing::TestWithParam<LoadCase> {};

TEST_P(DaneLoadDirection, AlfaInEveryQuadrantAndOnTheAxes) {
  const LoadCase c = GetParam();
  bearing_test::ScratchFile f("alfa.II1", bearing_test::bearing_file({}));
  Workspace ws;
  const auto r = bearing_test::run_dane(ws, f.path(), c.WX, c.WY, 1500.0);
  EXPECT_DOUBLE_EQ(r.ALFA, c.ALFA);
  if (c.WX == 0.0 && c.WY == 0.0) {
    EXPECT_EQ(r.W0, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, DaneLoadDirection,
    testing::Values(LoadCase{3.0, 4.0, std::atan(4.0 / 3.0)},
                    LoadCase{-3.0, 4.0, kPi - std::atan(4.0 / 3.0)},
                    LoadCase{-3.0, -4.0, kPi + std::atan(4.0 / 3.0)},
                    LoadCase{3.0, -4.0, 2.0 * kPi - std::atan(4.0 / 3.0)},
                    LoadCase{5.0, 0.0, 0.0}, LoadCase{-5.0, 0.0, kPi},
                    LoadCase{0.0, 5.0, kPi / 2.0}, LoadCase{0.0, -5.0, 1.5 * kPi},
                    LoadCase{0.0, 0.0, 0.0}));

// A bad value is refused after the group that holds it, naming the value
// and its line; the run ends with status 1.
struct Refusal {
  const char* label;
  int group;                // 1..5, the group to replace; 0 for the speed
  const char* text;         // the replacement group
  const char* named;        // "NAME = value" expected in the message
  int line;
};

class DaneRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(DaneRefuses, BadValueEndsTheRunWithItsName) {
  const Refusal c = GetParam();
  bearing_test::BearingGroups g;
  std::string* groups[] = {nullptr, &g.g1, &g.g2, &g.g3, &g.g4, &g.g5};
  if (c.group != 0) *groups[c.group] = c.text;
  bearing_test::ScratchFile f(std::string("refuse_") + c.label + ".II1",
                              bearing_test::bearing_file(g));
  textio::Channel report;
  report.open_memory();
  textio::set_report_channel(&report);
  Workspace ws;
  int status = -1;
  try {
    bearing_test::run_dane(ws, f.path(), 100.0, -200.0, c.group == 0 ? 0.0 : 3000.0);
  } catch (const textio::RunEnd& e) {
    status = e.status;
  }
  textio::set_report_channel(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_NE(report.text().find(c.named), std::string::npos) << report.text();
  EXPECT_NE(report.text().find("WIERSZ " + std::to_string(c.line) + "\n"), std::string::npos)
      << report.text();
}

using bearing_test::kLineG1;
using bearing_test::kLineG2;
using bearing_test::kLineG4;
using bearing_test::kLineG5;
using bearing_test::kLineLast;

INSTANTIATE_TEST_SUITE_P(
    BadData, DaneRefuses,
    testing::Values(
        Refusal{"nseg0", 1, "0.0 0.0 0.02 0.1 0.05 1.0E-4 0 5.0E-6", "NSEG = 0", kLineG1},
        Refusal{"nseg5", 1, "0.0 0.0 0.02 0.1 0.05 1.0E-4 5 5.0E-6", "NSEG = 5", kLineG1},
        Refusal{"eta", 1, "0.0 0.0 -0.02 0.1 0.05 1.0E-4 1 5.0E-6", "ETA = -0.02", kLineG1},
        Refusal{"d", 1, "0.0 0.0 0.02 0.0 0.05 1.0E-4 1 5.0E-6", "D = 0", kLineG1},
        Refusal{"lb", 1, "0.0 0.0 0.02 0.1 -0.05 1.0E-4 1 5.0E-6", "LB = -0.05", kLineG1},
        Refusal{"c", 1, "0.0 0.0 0.02 0.1 0.05 0.0 1 5.0E-6", "C = 0", kLineG1},
        Refusal{"fi2", 2, "90.0 90.0 0.0", "FIP(1,2) = 90", kLineG2},
        Refusal{"npts_odd", 4, "35", "NPTS(1) = 35", kLineG4},
        Refusal{"npts_big", 4, "74", "NPTS(1) = 74", kLineG4},
        Refusal{"npts_zero", 4, "0", "NPTS(1) = 0", kLineG4},
        Refusal{"nz_odd", 5, "3 1.0E-4 500 0.1 0.01 50 0.5 20 0.8", "NZ = 3", kLineG5},
        Refusal{"nz_big", 5, "10 1.0E-4 500 0.1 0.01 50 0.5 20 0.8", "NZ = 10", kLineG5},
        Refusal{"imax", 5, "4 1.0E-4 1 0.1 0.01 50 0.5 20 0.8", "IMAX = 1", kLineG5},
        Refusal{"isom", 5, "4 1.0E-4 500 0.1 0.01 0 0.5 20 0.8", "ISOM = 0", kLineG5},
        Refusal{"itgmax", 5, "4 1.0E-4 500 0.1 0.01 50 0.5 0 0.8", "ITGMAX = 0", kLineG5},
        Refusal{"obr", 0, "", "OBR = 0", kLineLast}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.label); });

TEST(Dane, SecondSegmentEndsAreCheckedToo) {
  bearing_test::BearingGroups g;
  g.g1 = "0.0 0.0 0.02 0.1 0.05 1.0E-4 2 5.0E-6";
  g.g2 = "0.0 180.0 270.0 200.0 0.0";
  g.g3 = "0.0 0.0 0.0 0.0";
  g.g4 = "36 36";
  bearing_test::ScratchFile f("fi2_second.II1", bearing_test::bearing_file(g));
  textio::Channel report;
  report.open_memory();
  textio::set_report_channel(&report);
  Workspace ws;
  EXPECT_THROW(bearing_test::run_dane(ws, f.path(), 0.0, -1.0, 3000.0), textio::RunEnd);
  textio::set_report_channel(nullptr);
  EXPECT_NE(report.text().find("FIP(2,2) = 200"), std::string::npos) << report.text();
}

}  // namespace
