// charad: solves one segment and adds its results to the support's FILM.
//
// In:  IACT (1 while the search iterates, 0 in its final evaluation), LAST
//      (1 in the final pass of the global loop), FI1, FI2 (segment ends [rad]),
//      LD, H, DH (film thickness and derivative), PZB (supply pressure).
// Out: P (static pressure of the segment).
// In/out: FILM, to which the segment's film force is always added, and, when
//      IACT is 0 or LAST is 1, its friction, flow and eight coefficients.
// Stops only inside the pressure solvers.
#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

void charad(Workspace& ws, const int& IACT, const int& LAST, const double& FI1,
            const double& FI2, const double& LD, const Line& H, const Line& DH, Grid& P,
            Film& FILM, const double& PZB) {
  // 1. Static field and film force.
  double FXS = 0.0, FYS = 0.0;
  nosrey(ws, FI1, FI2, LD, H, DH, P, FXS, FYS, PZB);

  // 2. Characteristics, while B1 and B2 still describe this segment.
  if (IACT == 0 || LAST == 1) {
    double GAM11 = 0.0, GAM21 = 0.0, GAM12 = 0.0, GAM22 = 0.0;
    double BETA11 = 0.0, BETA21 = 0.0, BETA12 = 0.0, BETA22 = 0.0;
    dynper(ws, P, H, DH, FI1, FI2, GAM11, GAM21, GAM12, GAM22, BETA11, BETA21, BETA12, BETA22);
    double QCS = 0.0, GMS = 0.0;
    przepl(ws, P, H, LD, QCS);
    tarcie(ws, P, H, GMS);
    FILM.GM += GMS;
    FILM.QC += QCS;
    FILM.GAM11 += GAM11;
    FILM.GAM21 += GAM21;
    FILM.GAM12 += GAM12;
    FILM.GAM22 += GAM22;
    FILM.BETA11 += BETA11;
    FILM.BETA21 += BETA21;
    FILM.BETA12 += BETA12;
    FILM.BETA22 += BETA22;
  }

  // 3. Film force.
  FILM.FX += FXS;
  FILM.FY += FYS;
}

}  // namespace zelbaros::bearing
