// Band solver solvegl: against a dense solve, the trivial bands, and the
// zero-pivot stop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shaft/shaft.hpp"
#include "tests/support/ending.hpp"
#include "tests/support/dense_solve.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::common::Mat;
using zelbaros::common::Vec;

// Rows beyond M are filled with a marker that must survive.
constexpr double kMarker = 12345.678;

// With M = 1 of N = 3 rows only row 1 is solved: 3 / 4 gives exactly 0.75 and the diagonal keeps
// its value. The marker left in rows 2 and 3 of both A and B shows that nothing past row M is read
// or written.
TEST(Solvegl, SingleEquation) {
  Mat A(3, 8);
  Vec B(3);
  for (int m = 1; m <= 8; ++m)
    for (int i = 2; i <= 3; ++i) A(i, m) = kMarker;
  A(1, 1) = 4.0;
  B(1) = 3.0;
  B(2) = B(3) = kMarker;
  zelbaros::shaft::solvegl(3, 1, B, A);
  EXPECT_EQ(B(1), 0.75);
  EXPECT_EQ(A(1, 1), 4.0);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(B(i), kMarker);
    for (int m = 1; m <= 8; ++m) EXPECT_EQ(A(i, m), kMarker);
  }
}

// Only column 1 is set and columns 2 to 8 are zero, so there is nothing to eliminate and each B(i)
// is divided by A(i,1). EXPECT_EQ asks for that exact quotient, so each row must get one division
// and no other arithmetic.
TEST(Solvegl, DiagonalBandDividesOnly) {
  const int N = 6;
  Mat A(N, 8);
  Vec B(N);
  for (int i = 1; i <= N; ++i) {
    A(i, 1) = 0.5 + i;
    B(i) = 1.0 / 3.0 * i;
  }
  zelbaros::shaft::solvegl(N, N, B, A);
  for (int i = 1; i <= N; ++i) {
    EXPECT_EQ(B(i), (1.0 / 3.0 * i) / (0.5 + i));
    EXPECT_EQ(A(i, 1), 0.5 + i);
    for (int m = 2; m <= 8; ++m) EXPECT_EQ(A(i, m), 0.0);
  }
}

// A symmetric positive definite band with structural zeros, solved in the
// first M of N rows, against dense Gauss elimination.
TEST(Solvegl, MatchesDenseSolveOfBand) {
  // These values of M sit around the band width of 8: below it, at it, one past it and well past
  // it.
  for (int M : {2, 7, 8, 9, 25}) {
    const int N = M + 3;
    Mat A(N, 8);
    Dense full(M, std::vector<double>(M, 0.0));
    // Each M gets its own fixed seed, so every run sees the same matrix; rnd() maps to -1 .. 1 in
    // steps of 1e-4.
    unsigned seed = 12345u + M;
    auto rnd = [&] {
      seed = seed * 1103515245u + 12345u;
      return double((seed >> 8) % 20001) / 10000.0 - 1.0;  // -1 .. 1
    };
    // Off-diagonal band entries are dropped where (i + m) is a multiple of 3, so the solver meets
    // zeros inside the band; the same values go into the dense mirror on both sides.
    for (int i = 1; i <= M; ++i)
      for (int m = 2; m <= 8 && i + m - 1 <= M; ++m)
        if ((i + m) % 3 != 0) A(i, m) = full[i - 1][i + m - 2] = full[i + m - 2][i - 1] = rnd();
    for (int i = 1; i <= M; ++i) A(i, 1) = full[i - 1][i - 1] = 8.0 + rnd();
    for (int i = M + 1; i <= N; ++i)
      for (int m = 1; m <= 8; ++m) A(i, m) = kMarker;
    Vec B(N);
    std::vector<double> b(M);
    for (int i = 1; i <= M; ++i) B(i) = b[i - 1] = rnd();
    for (int i = M + 1; i <= N; ++i) B(i) = kMarker;

    const std::vector<double> x = dense_solve(full, b);

    zelbaros::shaft::solvegl(N, M, B, A);
    for (int i = 1; i <= M; ++i) EXPECT_NEAR(B(i), x[i - 1], 1e-14 * (1.0 + std::fabs(x[i - 1]))) << M;
    for (int i = M + 1; i <= N; ++i) {
      EXPECT_EQ(B(i), kMarker);
      for (int m = 1; m <= 8; ++m) EXPECT_EQ(A(i, m), kMarker);
    }
  }
}

// Two rows: the multiplier replaces the upper entry, the diagonal of row 2
// is the eliminated one.
TEST(Solvegl, KeepsMultipliersInBand) {
  // Worked case 2x + y = 3, x + 3y = 4. The multiplier 1/2 = 0.5 replaces A(1,2), the new diagonal
  // is 3 - 0.5*1 = 2.5, and B(2) becomes (4 - 0.5*3) / 2.5 = 1. Back substitution then gives B(1)
  // = (3 - 1) / 2 = 1.
  Mat A(2, 8);
  Vec B(2);
  A(1, 1) = 2.0;
  A(1, 2) = 1.0;
  A(2, 1) = 3.0;
  B(1) = 3.0;
  B(2) = 4.0;
  zelbaros::shaft::solvegl(2, 2, B, A);
  EXPECT_EQ(A(1, 2), 0.5);
  EXPECT_EQ(A(2, 1), 2.5);
  EXPECT_EQ(B(2), 1.0);
  EXPECT_EQ(B(1), 1.0);
}

struct ZeroPivotCase {
  const char* what;
  int M;  // 1 or 2 equations
  double a11, a12, a21;
};

TEST(Solvegl, ZeroPivotStopsTheRun) {
  // In the third row a11 = 1 and a12 = a21 = 1, so the second diagonal is eliminated to 1 - 1*1 =
  // 0.
  const ZeroPivotCase cases[] = {
      {"zero diagonal, entry to eliminate", 2, 0.0, 1.0, 1.0},
      {"zero diagonal, NaN entry", 2, 0.0, std::numeric_limits<double>::quiet_NaN(), 1.0},
      {"diagonal eliminated to zero", 2, 1.0, 1.0, 1.0},
      {"zero diagonal, nothing to eliminate", 2, 0.0, 0.0, 1.0},
      {"single equation, zero diagonal", 1, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    Mat A(c.M, 8);
    Vec B(c.M);
    A(1, 1) = c.a11;
    A(1, 2) = c.a12;
    B(1) = 1.0;
    if (c.M == 2) {
      A(2, 1) = c.a21;
      B(2) = 2.0;
    }
    EXPECT_EQ(ending_of([&] { zelbaros::shaft::solvegl(c.M, c.M, B, A); }),
              stopped(zelbaros::StopKind::ZeroPivot))
        << c.what;
    // B is checked as untouched only when a11 is zero. In the eliminated case, row 2 may already
    // have been changed before the stop.
    if (c.a11 == 0.0) {  // stopped before row 1 changed anything
      EXPECT_EQ(B(1), 1.0) << c.what;
      if (c.M == 2) {
        EXPECT_EQ(B(2), 2.0) << c.what;
      }
    }
  }
}

}  // namespace
