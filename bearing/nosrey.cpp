// nosrey: pressure field and film force of one segment.
//
// In:  FI1, FI2 (segment ends [rad]), LD (length-to-diameter ratio), H, DH
//      (film of szczel), PZB (supply pressure at the segment ends); B1 holds
//      the segment's grid and the solver's accuracy and limit.
// Out: P (the solved static field), FX, FY (film force on the journal);
//      B2 is rewritten with the coefficients and OMEGA of this segment.
// Stops only through sor, when the field does not converge.
#include <cmath>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

namespace {
// Single-precision constant of the relaxation factor (it is not pi^2/2).
constexpr double kOmegaFactor = double(4.934825f);
}  // namespace

void nosrey(Workspace& ws, const double& FI1, const double& FI2, const double& LD, const Line& H,
            const Line& DH, Grid& P, double& FX, double& FY, const double& PZB) {
  B1& b1 = ws.b1;
  B2& b2 = ws.b2;
  Line& RS = ws.nosrey_RS;
  const double DFI = b1.DFI;
  const double DZ = b1.DZ;
  const int NFI1 = b1.NFI1;
  const int NZ = b1.NZ;
  const int NZ1 = b1.NZ1;

  // 1. Relaxation factor from the size and shape of the grid,
  // X = 4.934825 (W^2 + 1) / ((W NZ1)^2 + NFI1^2) with W = FI2 - FI1, then the
  // diagonal ED and the axial coefficient AZ, taken as written: (1/LD)^2
  // times DFI^2, divided by DZ^2 ED (not (DFI/LD)^2 formed first).
  const double W = FI2 - FI1;
  const double WN = W * NZ1;
  const double X = kOmegaFactor * (W * W + 1.0) / (WN * WN + double(NFI1) * double(NFI1));
  b2.OMEGA = 2.0 / (1.0 + std::sqrt(1.0 - (1.0 - X) * (1.0 - X)));
  const double q = DFI / (LD * DZ);
  const double ED = -2.0 * (1.0 + q * q);
  b2.AZ = (1.0 / LD) * (1.0 / LD) * (DFI * DFI) / (DZ * DZ * ED);

  // 2. Coefficients per circumferential node; the grid starts from zero.
  for (int I = 1; I <= NFI1; ++I) {
    const double T = 1.5 * DFI * DH(I) / H(I);
    b2.AP(I) = (1.0 + T) / ED;
    b2.AM(I) = (1.0 - T) / ED;
    b2.RF(I) = DFI * DFI / (H(I) * H(I) * H(I) * ED);
    RS(I) = 6.0 * DH(I) * b2.RF(I);
    for (int J = 1; J <= NZ1; ++J) P(I, J) = 0.0;
  }

  // 3. Supply pressure at both segment ends; the edge row J = NZ1 stays 0.
  for (int J = 1; J <= NZ; ++J) {
    P(1, J) = PZB;
    P(NFI1, J) = PZB;
  }

  // 4.-5. Solve and integrate.
  sor(ws, P, b2.AP, b2.AM, b2.AZ, RS, b2.OMEGA);
  nosno(ws, P, FI1, FI2, FX, FY);
}

}  // namespace zelbaros::bearing
