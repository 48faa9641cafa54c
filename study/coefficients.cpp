// coefficients: the film coefficients of .GAB (and the support structure of .GAF) in the
// frame of rotordynamic bearing elements; the attitude as the tables give it.
//
// .GAB (BearingResult::K, B) gives GAM11, GAM12, GAM21, GAM22 and BETA11 ...
// BETA22 as derivatives of the film force on the journal, (FX, FY), in the
// rotor's frame (x horizontal, y vertical upward, the journal centre measured
// from the bearing centre): GAM11 = dFX/dx, GAM12 = dFX/dy, GAM21 = dFY/dx,
// GAM22 = dFY/dy, and BETA the same per unit journal velocity. A bearing
// element writes the same force as F = -K x - C xdot, so each coefficient is
// the negative of its .GAB entry, in the same place: kxy = -GAM12.
#include <cmath>

#include "study/study.hpp"

namespace study {

Coefficients coefficients(const zelbaros::BearingResult& b) {
  Coefficients c;
  c.kxx = -b.K[0];
  c.kxy = -b.K[1];
  c.kyx = -b.K[2];
  c.kyy = -b.K[3];
  c.cxx = -b.B[0];
  c.cxy = -b.B[1];
  c.cyx = -b.B[2];
  c.cyy = -b.B[3];
  return c;
}

Coefficients housing_coefficients(const zelbaros::Support& s) {
  const std::array<double, 8>& g = s.GAF;
  return {-g[0], -g[1], -g[2], -g[3], -g[4], -g[5], -g[6], -g[7]};
}

double attitude_deg(double GAM_deg) {
  double a = std::fmod(GAM_deg, 360.0);
  if (a < 0.0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;  // -1e-17 + 360 rounds to 360
}

}  // namespace study
