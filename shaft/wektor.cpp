// wektor: puts the vector V (NDOF entries) in partitioned order: the entries
// of the constrained DOFs NOK(1..NP2) are moved, one after another, to its end.
//   in:     NDOF, NP2, NOK (strictly ascending)
//   in/out: V
// Never stops the run.
#include "shaft/shaft.hpp"

namespace zelbaros::shaft {

void wektor(Vec& V, const int& NDOF, const int& NP2, const IVec& NOK) {
  for (int i = 1; i <= NP2; ++i) {
    const int p = NOK(i) - (i - 1);  // position left by the earlier moves
    const double save = V(p);
    for (int m = p; m <= NDOF - 1; ++m) V(m) = V(m + 1);
    V(NDOF) = save;
  }
}

}  // namespace zelbaros::shaft
