// obciazenie: the load of one search in the bearing's own terms.
//
// In:  B (force scale FS), WX, WY (load on the bearing [N]).
// Out: W0 (dimensionless load, the Sommerfeld number), ALFA (direction of the
//      load in [0, 2 pi), from the x axis towards the y axis).
#include <cmath>

#include "bearing/bearing.hpp"
#include "bearing/direction.hpp"

namespace zelbaros::bearing {

void obciazenie(const Bearing& B, const double& WX, const double& WY, double& W0, double& ALFA) {
  W0 = std::sqrt(WX * WX + WY * WY) / B.FS;
  ALFA = detail::direction(WX, WY);
}

}  // namespace zelbaros::bearing
