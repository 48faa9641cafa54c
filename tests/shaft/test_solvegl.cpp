// Band solver solvegl: against a dense solve, the trivial bands, and the
// zero-pivot stop with its two records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shaft/shaft.hpp"

namespace {

using common::Mat;
using common::Vec;

struct Memory {
  textio::Channel console, sld;
  textio::Streams io;
  Memory() {
    console.open_memory();
    sld.open_memory();
    io.console = &console;
    io.sld = &sld;
  }
};

constexpr const char* kConsoleRecord = " ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL\n";
constexpr const char* kSldRecord = " ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL \n";

// Rows beyond M are filled with a marker that must survive.
constexpr double kMarker = 12345.678;

TEST(Solvegl, SingleEquation) {
  Memory mem;
  Mat A(3, 8);
  Vec B(3);
  for (int m = 1; m <= 8; ++m)
    for (int i = 2; i <= 3; ++i) A(i, m) = kMarker;
  A(1, 1) = 4.0;
  B(1) = 3.0;
  B(2) = B(3) = kMarker;
  shaft::solvegl(mem.io, 3, 1, B, A);
  EXPECT_EQ(B(1), 0.75);
  EXPECT_EQ(A(1, 1), 4.0);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(B(i), kMarker);
    for (int m = 1; m <= 8; ++m) EXPECT_EQ(A(i, m), kMarker);
  }
  EXPECT_EQ(mem.console.text(), "");
}

TEST(Solvegl, DiagonalBandDividesOnly) {
  Memory mem;
  const int N = 6;
  Mat A(N, 8);
  Vec B(N);
  for (int i = 1; i <= N; ++i) {
    A(i, 1) = 0.5 + i;
    B(i) = 1.0 / 3.0 * i;
  }
  shaft::solvegl(mem.io, N, N, B, A);
  for (int i = 1; i <= N; ++i) {
    EXPECT_EQ(B(i), (1.0 / 3.0 * i) / (0.5 + i));
    EXPECT_EQ(A(i, 1), 0.5 + i);
    for (int m = 2; m <= 8; ++m) EXPECT_EQ(A(i, m), 0.0);
  }
}

// A symmetric positive definite band with structural zeros, solved in the
// first M of N rows, against dense Gauss elimination.
TEST(Solvegl, MatchesDenseSolveOfBand) {
  for (int M : {2, 7, 8, 9, 25}) {
    Memory mem;
    const int N = M + 3;
    Mat A(N, 8);
    std::vector<std::vector<double>> full(M, std::vector<double>(M, 0.0));
    unsigned seed = 12345u + M;
    auto rnd = [&] {
      seed = seed * 1103515245u + 12345u;
      return double((seed >> 8) % 20001) / 10000.0 - 1.0;  // -1 .. 1
    };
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

    // Dense reference.
    for (int k = 0; k < M; ++k)
      for (int r = k + 1; r < M; ++r) {
        const double l = full[r][k] / full[k][k];
        for (int c = k; c < M; ++c) full[r][c] -= l * full[k][c];
        b[r] -= l * b[k];
      }
    for (int r = M - 1; r >= 0; --r) {
      for (int c = r + 1; c < M; ++c) b[r] -= full[r][c] * b[c];
      b[r] /= full[r][r];
    }

    shaft::solvegl(mem.io, N, M, B, A);
    for (int i = 1; i <= M; ++i) EXPECT_NEAR(B(i), b[i - 1], 1e-14 * (1.0 + std::fabs(b[i - 1]))) << M;
    for (int i = M + 1; i <= N; ++i) {
      EXPECT_EQ(B(i), kMarker);
      for (int m = 1; m <= 8; ++m) EXPECT_EQ(A(i, m), kMarker);
    }
    EXPECT_EQ(mem.console.text(), "");
    EXPECT_EQ(mem.sld.text(), "");
  }
}

// Two rows: the multiplier replaces the upper entry, the diagonal of row 2
// is the eliminated one.
TEST(Solvegl, KeepsMultipliersInBand) {
  Memory mem;
  Mat A(2, 8);
  Vec B(2);
  A(1, 1) = 2.0;
  A(1, 2) = 1.0;
  A(2, 1) = 3.0;
  B(1) = 3.0;
  B(2) = 4.0;
  shaft::solvegl(mem.io, 2, 2, B, A);
  EXPECT_EQ(A(1, 2), 0.5);
  EXPECT_EQ(A(2, 1), 2.5);
  EXPECT_EQ(B(2), 1.0);
  EXPECT_EQ(B(1), 1.0);
}

struct ZeroPivotCase {
  const char* what;
  double a11, a12, a21;
};

TEST(Solvegl, ZeroPivotEndsRun) {
  const ZeroPivotCase cases[] = {
      {"zero diagonal, entry to eliminate", 0.0, 1.0, 1.0},
      {"zero diagonal, NaN entry", 0.0, std::numeric_limits<double>::quiet_NaN(), 1.0},
      {"diagonal eliminated to zero", 1.0, 1.0, 1.0},
      {"zero diagonal, nothing to eliminate", 0.0, 0.0, 1.0},
  };
  for (const auto& c : cases) {
    Memory mem;
    Mat A(2, 8);
    Vec B(2);
    A(1, 1) = c.a11;
    A(1, 2) = c.a12;
    A(2, 1) = c.a21;
    B(1) = 1.0;
    B(2) = 2.0;
    int status = -1;
    try {
      shaft::solvegl(mem.io, 2, 2, B, A);
    } catch (const textio::RunEnd& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 2) << c.what;
    EXPECT_EQ(mem.console.text(), kConsoleRecord) << c.what;
    EXPECT_EQ(mem.sld.text(), kSldRecord) << c.what;
    if (c.a11 == 0.0) {  // stopped before row 1 changed anything
      EXPECT_EQ(B(1), 1.0);
      EXPECT_EQ(B(2), 2.0);
    }
  }
}

TEST(Solvegl, ZeroPivotWithoutChannels) {
  const textio::Streams none;
  Mat A(1, 8);
  Vec B(1);
  EXPECT_THROW(shaft::solvegl(none, 1, 1, B, A), textio::RunEnd);
}

}  // namespace
