// ustaw: puts the displacement vector DISP (in/out) back from partitioned
// order (free DOFs first, then the constrained DOFs NOK) into node order.
#include "driver/driver.hpp"

namespace zelbaros::driver {

void ustaw(Vec& DISP, const IVec& NOK, const int& NDOF, const int& NP2) {
  // Move each constrained value back to its place; NOK is strictly increasing.
  for (int i = 1; i <= NP2; ++i) {
    const int j = NDOF - NP2 + i;
    const int k = NOK(i);
    const double v = DISP(j);
    for (int m = j; m >= k + 1; --m) DISP(m) = DISP(m - 1);
    DISP(k) = v;
  }
}

}  // namespace zelbaros::driver
