// ustaw: puts the displacement vector DISP (in/out) back from partitioned
// order (free DOFs first, then the constrained DOFs NOK) into node order, and
// writes the node table to .PRZ: the header with its printer control
// characters, then one record per node with the x and y displacements [m]
// and rotations [degrees, by 180/3.14].
#include "driver/driver.hpp"

namespace driver {

void ustaw(textio::Channel& out16, Vec& DISP, const IVec& NOK, const int& NDOF, const int& NP2) {
  // Move each constrained value back to its place; NOK is strictly increasing.
  for (int i = 1; i <= NP2; ++i) {
    const int j = NDOF - NP2 + i;
    const int k = NOK(i);
    const double v = DISP(j);
    for (int m = j; m >= k + 1; --m) DISP(m) = DISP(m - 1);
    DISP(k) = v;
  }

  const char CR[] = "\r", ESC[] = "\x1b";
  textio::write(
      out16,
      R"(9X,"PRZEMIESZCZENIA I OBROTY WEZLOW",A1,35X,", /"//1X,"Nr wezla",2X,"u",10X,"Fi",10X,"u",10X,"Fi",A1,4X,", /",3A1,4X,"X",11X,"X",10X,"Y",11X,"Y",2A1/9X,"[m]",9X,"[st]",7X,"[m]",8X,"[st]"/)",
      {CR, CR, ESC, "S", "1", ESC, "T"});
  for (int n = 1; n <= NDOF / 4; ++n) {
    textio::write(out16, R"(I4,4(F11.6))",
                  {n, DISP(4 * n - 3), (180 * DISP(4 * n - 2)) * kNodeTableDeg, DISP(4 * n - 1),
                   (180 * DISP(4 * n)) * kNodeTableDeg});
  }
}

}  // namespace driver
