// sbeam: stiffness matrix KE (8 x 8) and location vector IDOF of the
// Bernoulli beam element IEL, bending in the x and y planes.
//   in:  IEL, NW (element nodes), DZB, DWB (outer and inner diameter), L, E, NE
//   out: KE (all 64 entries written, symmetric), IDOF
// Pure function of its arguments; writes no message and never stops the run.
#include "shaft/element_parts.hpp"

namespace zelbaros::shaft {

namespace {
constexpr double kPi = double(3.1415927f);  // this element's own value of pi
}  // namespace

void sbeam(const int& IEL, const IMat& NW, const Vec& DZB, const Vec& DWB, const Vec& L,
           const double& E, KE8& KE, ID8& IDOF, const int& NE) {
  (void)NE;  // leading dimension of NW; the wrapper carries it
  const int NA = NW(IEL, 1);
  const int NB = NW(IEL, 2);
  const double D = DZB(IEL);
  const double DW = DWB(IEL);
  const double EL = L(IEL);

  // Second moment of area of the hollow section, pi*(D^4 - d^4)/64.
  const double XI = ((D * D) * (D * D) - (DW * DW) * (DW * DW)) * kPi * 0.015625;

  const double K1 = ((12.0 * E) * XI) / ((EL * EL) * EL);
  const double K2 = ((6.0 * E) * XI) / (EL * EL);
  const double K3 = ((4.0 * E) * XI) / EL;
  const double K4 = ((2.0 * E) * XI) / EL;

  detail::fill_element_matrix(K1, K2, K3, K4, KE);

  detail::fill_location(NA, NB, IDOF);
}

}  // namespace zelbaros::shaft
