// scales_finite and results_finite: the last guard of a run against values
// that are not finite numbers (an overflowing scale, a shaft so soft that its
// displacements overflow): such a run stops instead of reporting success.
#include <cmath>

#include "driver/driver.hpp"

namespace zelbaros::driver {

bool scales_finite(const bearing::Bearing& B) {
  double value = 0.0;
  return bearing::bad_scale(B, true, value) == nullptr;
}

bool results_finite(const zelbaros::RunResult& r) {
  const auto finite = [](std::initializer_list<double> vs) {
    for (double v : vs)
      if (!std::isfinite(v)) return false;
    return true;
  };
  // Rotations as the node table prints them, in degrees, are finite too.
  for (const zelbaros::NodeResult& n : r.nodes)
    if (!finite({n.UX, n.UY, (180 * n.FX) * kNodeTableDeg, (180 * n.FY) * kNodeTableDeg}))
      return false;
  for (const auto& q : r.reactions)
    if (!finite({q[0], q[1]})) return false;
  for (const zelbaros::BearingResult& b : r.bearings) {
    if (!finite({b.EPS, b.GAM * kRadToDeg, b.x, b.y, b.WX, b.WY})) return false;
    if (!finite({b.K[0], b.K[1], b.K[2], b.K[3], b.B[0], b.B[1], b.B[2], b.B[3]})) return false;
    const zelbaros::Characteristics& c = b.chi;
    if (!finite({c.EPS, c.GAM, c.FI, c.GM, c.QC, c.PMAX, c.HMIN})) return false;
  }
  return true;
}

}  // namespace zelbaros::driver
