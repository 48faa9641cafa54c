// force: weight load FE of element IEL in its local DOF order, and its IDOF.
// Half the weight W acts down on each node (y), with end moments W*L/8 on the
// y-plane rotations; nothing acts in the x plane.
//   in:  IEL, NW, L, DZM, DWM (diameters for the weight), RO (density), NE
//   out: FE (all 8 entries written), IDOF
// Never stops the run.
#include "shaft/element_parts.hpp"
#include "shaft/shaft.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::shaft {

namespace {
constexpr double kPi = double(3.1415f);  // the weight's own value of pi
}  // namespace

double element_weight(const double& D, const double& DW, const double& EL, const double& RO) {
  return ((D * D) - (DW * DW)) * EL * kPi * RO * zelbaros::kGravity * 0.25;
}

void force(const int& IEL, const IMat& NW, const Vec& L, const Vec& DZM, const Vec& DWM,
           const double& RO, FE8& FE, ID8& IDOF, const int& NE) {
  (void)NE;  // leading dimension of NW; the wrapper carries it
  const int NA = NW(IEL, 1);
  const int NB = NW(IEL, 2);
  const double D = DZM(IEL);
  const double DW = DWM(IEL);
  const double EL = L(IEL);

  const double W = element_weight(D, DW, EL, RO);

  FE(1) = 0.0;
  FE(2) = 0.0;
  FE(3) = -W / 2.0;
  FE(4) = -W * EL / 8.0;
  FE(5) = 0.0;
  FE(6) = 0.0;
  FE(7) = -W / 2.0;
  FE(8) = W * EL / 8.0;

  detail::fill_location(NA, NB, IDOF);
}

}  // namespace zelbaros::shaft
