// The dense reference solver that the band solver and the whole-shaft
// solution of the shaft tests are checked against.
#pragma once

#include <cstddef>
#include <vector>

namespace zelbaros::test_support {

using Dense = std::vector<std::vector<double>>;  // full matrix, 0-based rows

// x of A x = b by plain Gauss elimination without pivoting, on the full
// matrix: the textbook form of what the band solver does in its band.
inline std::vector<double> dense_solve(Dense A, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t q = k + 1; q < n; ++q) {
      const double l = A[q][k] / A[k][k];
      if (l == 0.0) continue;
      for (std::size_t c = k; c < n; ++c) A[q][c] -= l * A[k][c];
      b[q] -= l * b[k];
    }
  for (std::size_t q = n; q-- > 0;) {
    for (std::size_t c = q + 1; c < n; ++c) b[q] -= A[q][c] * b[c];
    b[q] /= A[q][q];
  }
  return b;
}

}  // namespace zelbaros::test_support
