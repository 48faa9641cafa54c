// izomes_koniec: the end of a bearing search in the final pass of the global
// loop, the same for both searches.
//
// In:  B (scales KS, BS, FS), LP, WX, WY (the load [N]), chi (the static
//      characteristics of the final evaluation).
// In/out: FILM: the eight coefficients turned into N/m and Ns/m.
// Out: *out (when given): chi and the residual |film force + load| [N].
// The characteristics are reported to the observer (the .CHI line).
#include <cmath>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

void izomes_koniec(Workspace& ws, const Bearing& B, const int& LP, const double& WX,
                   const double& WY, const zelbaros::Characteristics& chi, Film& FILM,
                   Final* out) {
  if (out != nullptr) {
    out->chi = chi;
    const double RX = B.FS * FILM.FX + WX, RY = B.FS * FILM.FY + WY;
    out->residual = std::sqrt(RX * RX + RY * RY);
  }
  if (ws.observer != nullptr) ws.observer->characteristics(LP, chi);
  FILM.GAM11 = FILM.GAM11 * B.KS;
  FILM.GAM21 = FILM.GAM21 * B.KS;
  FILM.GAM12 = FILM.GAM12 * B.KS;
  FILM.GAM22 = FILM.GAM22 * B.KS;
  FILM.BETA11 = FILM.BETA11 * B.BS;
  FILM.BETA21 = FILM.BETA21 * B.BS;
  FILM.BETA12 = FILM.BETA12 * B.BS;
  FILM.BETA22 = FILM.BETA22 * B.BS;
}

}  // namespace zelbaros::bearing
