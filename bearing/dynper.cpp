// dynper: the eight linear oil-film coefficients of the current segment.
//
// In:  P (static pressure of this segment, zero where cavitated), H, DH (film
//      thickness and its derivative), FI1, FI2 (segment ends [rad]); B1 and B2
//      as the static solution of this segment left them (OMEGA included).
// Out: GAM11, GAM21, GAM12, GAM22 (dFX/dx, dFY/dx, dFX/dy, dFY/dy) and
//      BETA11, BETA21, BETA12, BETA22 (the same per unit journal velocity).
// Two perturbation fields are solved, one for a unit journal velocity along x
// and one along y. Their film forces are the damping coefficients; weighted by
// the right-hand sides G1, G2 of the displacement perturbations they give the
// stiffness coefficients (the film operator with zero boundary values is
// symmetric). No sign is changed. Stops only inside sor1.
#include "bearing/bearing.hpp"

#include <cmath>

namespace zelbaros::bearing {

namespace {

constexpr double kMinusTwelfth = -1.0 / 12.0;  // the double nearest -1/12

// Product field G(k, J) * PP(k, J) * (-1/12) over the whole segment grid.
void weigh(const Grid& G, const Grid& PP, int NFI1, int NZ1, Grid& PROD) {
  for (int J = 1; J <= NZ1; ++J) {
    for (int k = 1; k <= NFI1; ++k) PROD(k, J) = (G(k, J) * PP(k, J)) * kMinusTwelfth;
  }
}

}  // namespace

void dynper(Workspace& ws, const Grid& P, const Line& H, const Line& DH, const double& FI1,
            const double& FI2, double& GAM11, double& GAM21, double& GAM12, double& GAM22,
            double& BETA11, double& BETA21, double& BETA12, double& BETA22) {
  const B1& b1 = ws.b1;
  B2& b2 = ws.b2;
  Grid& G1 = ws.dynper_G1;
  Grid& G2 = ws.dynper_G2;
  Grid& PP = ws.dynper_PP;
  Grid& PROD = ws.dynper_PROD;
  Line& RX = ws.dynper_RX;
  Line& RY = ws.dynper_RY;
  const double DFI = b1.DFI;
  const int NFI = b1.NFI;
  const int NFI1 = b1.NFI1;
  const int NZ = b1.NZ;
  const int NZ1 = b1.NZ1;

  // 1. Clear the weights and the right-hand sides.
  for (double& v : G1.a) v = 0.0;
  for (double& v : G2.a) v = 0.0;
  for (double& v : RX.a) v = 0.0;
  for (double& v : RY.a) v = 0.0;

  // 2. Squeeze right-hand sides and displacement weights at the interior nodes.
  const double rdfi2 = 1.0 / (2 * DFI);
  for (int k = 2; k <= NFI; ++k) {
    const double phi = FI1 + double(k - 1) * DFI;
    const double cs = std::cos(phi);
    const double sn = std::sin(phi);
    const double h = H(k);
    const double hp = DH(k);
    RX(k) = (-12 * cs) * b2.RF(k);
    RY(k) = (-12 * sn) * b2.RF(k);
    for (int J = 1; J <= NZ; ++J) {
      const double q = h * (P(k + 1, J) - P(k - 1, J)) * rdfi2;
      G1(k, J) = 3 * (6 * hp * cs / h - (h * sn + hp * cs) * q) + 6 * sn;
      G2(k, J) = 3 * (6 * hp * sn / h - (hp * sn - h * cs) * q) - 6 * cs;
    }
  }

  // One velocity field: solved from a zero start, its force gives two damping
  // coefficients, its integrals weighted with G1 and G2 two stiffness ones.
  auto motion = [&](const Line& R, double& BX, double& BY, double& GW1, double& GW2) {
    for (int J = 1; J <= NZ1; ++J) {
      for (int k = 1; k <= NFI1; ++k) PP(k, J) = 0.0;
    }
    sor1(ws, PP, P, b2.AP, b2.AM, b2.AZ, R, b2.OMEGA);
    nosno(ws, PP, FI1, FI2, BX, BY);
    weigh(G1, PP, NFI1, NZ1, PROD);
    nosno1(ws, PROD, GW1);
    weigh(G2, PP, NFI1, NZ1, PROD);
    nosno1(ws, PROD, GW2);
  };
  // 3-5. x motion.
  motion(RX, BETA11, BETA21, GAM11, GAM12);
  // 6. y motion.
  motion(RY, BETA12, BETA22, GAM21, GAM22);
}

}  // namespace zelbaros::bearing
