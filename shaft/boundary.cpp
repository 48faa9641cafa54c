// boundary: removes the constrained DOFs NOK(1..NP2) from the assembled band K
// and keeps their full rows in POM.
//   in:     NDOF, NP2, NOK (strictly ascending)
//   in/out: K (NDOF x 8 band: assembled on entry; on return its first
//           NDOF - NP2 rows are the band of the matrix of the free DOFs)
//   out:    POM (NP2 x NDOF: row j is the full row of DOF NOK(j), columns in
//           partitioned order: free DOFs ascending, then NOK)
//   work:   POMF (NP2)
// Never stops the run.
#include <algorithm>
#include <cassert>
#include <cstddef>

#include "shaft/shaft.hpp"

namespace zelbaros::shaft {

void boundary(Mat& K, const int& NDOF, const int& NP2, const IVec& NOK, Mat& POM, Vec& POMF) {
  assert(POM.rows() == std::size_t(NP2) && K.rows() >= std::size_t(NDOF));
  // 1. Keep the full rows of the constrained DOFs, the part left of the
  //    diagonal taken from the band by symmetry.
  for (int j = 1; j <= NP2; ++j) {
    const int r = NOK(j);
    const int kr = std::min(8, NDOF - r + 1);
    for (int k = 1; k <= kr; ++k) POM(j, r + k - 1) = K(r, k);
    const int kl = std::min(7, r - 1);
    for (int k = 1; k <= kl; ++k) POM(j, r - k) = K(r - k, k + 1);
  }

  // 2. Remove row and column of each constrained DOF from the band; p is its
  //    position in the matrix left by the earlier removals.
  for (int j = 1; j <= NP2; ++j) {
    const int p = NOK(j) - (j - 1);
    if (p > 1) {
      // Rows above p: column p sits in band column t; close the gap.
      for (int q = p - 1; q >= std::max(1, p - 7); --q) {
        const int t = p - q + 1;
        for (int m = t; m <= 7; ++m) K(q, m) = K(q, m + 1);
        K(q, 8) = 0.0;
      }
    }
    // Rows below p move up by one; the last row keeps its old contents.
    for (int m = 1; m <= 8; ++m)
      for (int i = p; i <= NDOF - 1; ++i) K(i, m) = K(i + 1, m);
  }

  // 3. Move each constrained column of POM to the end, in the order of NOK.
  for (int j = 1; j <= NP2; ++j) {
    const int p = NOK(j) - (j - 1);
    for (int i = 1; i <= NP2; ++i) POMF(i) = POM(i, p);
    // Columns p + 1..NDOF one place left: with NP2 rows per column they are
    // one contiguous run, moved front to back.
    double* P = &POM(1, p);
    const std::ptrdiff_t n = std::ptrdiff_t(NDOF - p) * NP2;
    for (std::ptrdiff_t x = 0; x < n; ++x) P[x] = P[x + NP2];
    for (int i = 1; i <= NP2; ++i) POM(i, NDOF) = POMF(i);
  }
}

}  // namespace zelbaros::shaft
