// Pressure solvers: the static field of sor (through nosrey) and the
// perturbation field of sor1, their convergence, their retries and their stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bearing/bearing.hpp"
#include "tests/support/bearing_routines.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::bearing::Grid;
using zelbaros::bearing::Line;
using zelbaros::bearing::Workspace;
using zelbaros::StopKind;

TEST(Sor, CentredJournalWithoutSupplyHasNoPressure) {
  Workspace ws;
  double FX = 1.0, FY = 1.0;
  solve(ws, PlainSegment{.EPS = 0.0, .GAM = 0.0}, FX, FY);
  for (int I = 1; I <= 37; ++I) {
    for (int J = 1; J <= 5; ++J) EXPECT_EQ(ws.P(I, J), 0.0) << I << "," << J;
  }
  EXPECT_EQ(FX, 0.0);
  EXPECT_EQ(FY, 0.0);
  EXPECT_EQ(ws.sweeps, 1);  // the first sweep leaves every node at zero
}

TEST(Sor, SupplyPressureBoundsTheCentredField) {
  // Grooves at the supply pressure, the edge at zero, no wedge: the interior
  // lies strictly between the two and the boundary keeps its values.
  Workspace ws;
  const double PZB = 2.5;
  double FX, FY;
  solve(ws, PlainSegment{.FI1 = 0.3, .FI2 = 2.8, .NFI = 24, .NZ = 6, .EPS = 0.0,
                                      .GAM = 0.0, .LD = 0.5, .PZB = PZB},
                     FX, FY);
  for (int J = 1; J <= 6; ++J) {
    EXPECT_EQ(ws.P(1, J), PZB);
    EXPECT_EQ(ws.P(25, J), PZB);
    for (int I = 2; I <= 24; ++I) {
      EXPECT_GT(ws.P(I, J), 0.0) << I << "," << J;
      EXPECT_LT(ws.P(I, J), PZB) << I << "," << J;
    }
  }
  for (int I = 1; I <= 25; ++I) EXPECT_EQ(ws.P(I, 7), 0.0);
}

TEST(Sor, PlainBearingCarriesPressureInTheConvergingFilm) {
  // Thinnest film at GAM = pi: it converges on (0, pi) and diverges on
  // (pi, 2 pi), where the field cavitates over most of the nodes.
  Workspace ws;
  double FX, FY;
  solve(ws, PlainSegment{.NFI = 72, .NZ = 8, .EPS = 0.6, .GAM = kPi}, FX, FY);
  int diverging = 0, zero = 0;
  for (int I = 2; I <= 72; ++I) {
    if (ws.DH(I) < 0.0) {
      EXPECT_GT(ws.P(I, 1), 0.0) << I;
    } else if (ws.DH(I) > 0.0) {
      ++diverging;
      if (ws.P(I, 1) == 0.0) ++zero;
    }
  }
  EXPECT_GE(4 * zero, 3 * diverging) << zero << " of " << diverging;
  // The film pushes the journal away from the thin side at pi: FX > 0.
  EXPECT_GT(FX, 0.0);
  EXPECT_GT(ws.sweeps, 1);
  EXPECT_EQ(ws.node_updates, ws.sweeps * 71 * 8);
}

TEST(Sor, TooFewSweepsLowerOmegaThreeTimesThenStop) {
  // IMAX = 2 allows one sweep per attempt: every attempt fails.
  Rig rig;
  Workspace& ws = rig.ws;
  double FX, FY;
  EXPECT_EQ(ending_of([&] {
              solve(ws, PlainSegment{.NFI = 24, .EPS = 0.6, .IMAX = 2}, FX, FY);
            }),
            stopped(StopKind::PressureSolver));
  EXPECT_EQ(rig.seen.log, (std::vector<std::string>{"pressure_retry 0", "pressure_retry 1",
                                                    "pressure_retry 2", "pressure_retry 3"}));
  EXPECT_EQ(ws.b2.OMEGA, 0.2 * (0.2 * 0.5));
  EXPECT_EQ(ws.sweeps, 4);
}

TEST(Sor, RetryStartsFromZeroInteriorAndKeepsTheSupplyPressure) {
  // A relaxation factor beyond 2 makes the first attempt fail; the retry with
  // 0.5 must solve the same problem as a first attempt with 0.5.
  const PlainSegment seg{.FI1 = 0.2, .FI2 = 2.2, .NFI = 12, .NZ = 4, .EPS = 0.5, .GAM = 1.5,
                         .PZB = 0.8, .ACC = 1.0e-8, .IMAX = 4000};
  Workspace ref;
  double FX, FY;
  solve(ref, seg, FX, FY);  // sets B1, B2 and the boundary values
  Grid start = ref.P;
  for (int J = 1; J <= 4; ++J) {
    for (int I = 2; I <= 12; ++I) start(I, J) = 0.3;  // a start that is not zero
  }
  Grid expected = start;
  for (int J = 1; J <= 4; ++J) {
    for (int I = 2; I <= 12; ++I) expected(I, J) = 0.0;
  }
  double omega = 0.5;
  zelbaros::bearing::sor(ref, expected, ref.b2.AP, ref.b2.AM, ref.b2.AZ, ref.nosrey_RS, omega);

  Recorder seen;
  ref.observer = &seen;
  Grid P = start;
  omega = 3.0;
  zelbaros::bearing::sor(ref, P, ref.b2.AP, ref.b2.AM, ref.b2.AZ, ref.nosrey_RS, omega);
  EXPECT_EQ(seen.log, std::vector<std::string>{"pressure_retry 0"});
  EXPECT_EQ(omega, 0.5);
  for (int J = 1; J <= 5; ++J) {
    for (int I = 1; I <= 13; ++I) EXPECT_EQ(P(I, J), expected(I, J)) << I << "," << J;
  }
  EXPECT_EQ(P(1, 1), 0.8);
}

// ---------------------------------------------------------------- sor1

struct Perturbation {
  Workspace ws;
  Grid P, PP;
  Line RHS;
  // Coefficients of a plain segment; the static field is replaced by `p0`.
  explicit Perturbation(double p0) {
    double FX, FY;
    solve(ws, PlainSegment{.NFI = 24, .NZ = 4, .EPS = 0.5, .GAM = 2.0}, FX, FY);
    for (int I = 1; I <= 25; ++I) {
      for (int J = 1; J <= 5; ++J) P(I, J) = p0;
    }
    ws.sweeps = 0;
  }
  void run() { zelbaros::bearing::sor1(ws, PP, P, ws.b2.AP, ws.b2.AM, ws.b2.AZ, RHS, ws.b2.OMEGA); }
};

TEST(Sor1, FullyCavitatedStaticFieldGivesNoPerturbation) {
  Perturbation t(0.0);
  for (int I = 1; I <= 25; ++I) t.RHS(I) = 0.01 * I;
  t.run();
  for (double v : t.PP.a) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(t.ws.sweeps, 1);
}

TEST(Sor1, PerturbationIsNotClampedButVanishesWhereTheFilmCavitates) {
  Perturbation t(1.0);
  for (int J = 1; J <= 4; ++J) t.P(10, J) = 0.0;  // one cavitated line
  for (int I = 1; I <= 25; ++I) t.RHS(I) = -0.05;
  t.run();
  for (int J = 1; J <= 4; ++J) {
    EXPECT_EQ(t.PP(10, J), 0.0);
    for (int I = 2; I <= 24; ++I) {
      if (I != 10) {
        EXPECT_LT(t.PP(I, J), 0.0) << I << "," << J;
      }
    }
  }
}

TEST(Sor1, StopsWithoutRecovery) {
  Perturbation t(1.0);
  Recorder seen;
  t.ws.observer = &seen;
  for (int I = 1; I <= 25; ++I) t.RHS(I) = 0.05;
  t.ws.b1.IMAX = 3;
  EXPECT_EQ(ending_of([&] { t.run(); }), stopped(StopKind::PerturbationSolver));
  EXPECT_EQ(seen.log, std::vector<std::string>{});  // no retry: the first failure stops
  EXPECT_EQ(t.ws.sweeps, 2);
}

}  // namespace
