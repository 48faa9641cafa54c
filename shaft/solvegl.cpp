// solvegl: solves A x = B for the first M equations by Gauss elimination
// without pivoting, on the symmetric band A (NDOF x 8: A(i, m) is row i,
// column i + m - 1; only the diagonal and the upper band are stored).
//   in:     NDOF (leading dimension of A), M
//   in/out: B (right-hand side in, solution out), A (on return: the diagonal
//           of the eliminated matrix in A(i, 1), the multipliers in A(i, 2..8))
// Stops the run (common::RunStopped) on a zero diagonal: when a row still has
// an entry to eliminate, or when its diagonal is to divide the right-hand side.
// Exact zeros are skipped; a NaN counts as non-zero.
#include "common/stop.hpp"
#include "shaft/shaft.hpp"

namespace zelbaros::shaft {

namespace {

[[noreturn]] void zero_pivot() { throw common::RunStopped{zelbaros::StopKind::ZeroPivot, 0}; }

}  // namespace

void solvegl(const int& NDOF, const int& M, Vec& B, Mat& A) {
  (void)NDOF;  // leading dimension of A; the wrapper carries it

  // Forward elimination, row by row.
  for (int i = 1; i <= M; ++i) {
    const double Bi = B(i);  // row i's right-hand side; only rows below change
    for (int m = 2; m <= 8; ++m) {
      const double a = A(i, m);
      if (a == 0.0) continue;
      const double p = A(i, 1);
      if (p == 0.0) zero_pivot();
      const int k = i + m - 1;  // the row this entry couples to
      const double l = a / p;
      // Row k, from its diagonal to the end of the band of row i.
      for (int t = 1; t <= 9 - m; ++t) {
        const double e = A(i, m + t - 1);
        if (e != 0.0) A(k, t) = A(k, t) - e * l;
      }
      A(i, m) = l;
      B(k) = B(k) - l * Bi;
    }
    // A zero diagonal with nothing left to eliminate in its row would divide
    // by zero: the system is singular, stop as for any zero pivot.
    if (A(i, 1) == 0.0) zero_pivot();
    B(i) = B(i) / A(i, 1);
  }

  // Back substitution; row M was completed by its division.
  for (int i = M - 1; i >= 1; --i) {
    double Bi = B(i);
    for (int m = 2; m <= 8; ++m) {
      if (A(i, m) != 0.0) Bi = Bi - A(i, m) * B(i + m - 1);
    }
    B(i) = Bi;
  }
}

}  // namespace zelbaros::shaft
