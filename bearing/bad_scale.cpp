// bad_scale: the first scale of a bearing at its speed that the searches
// cannot work with: one of LD, FS, PS, GMS, QS, KS, BS that is not a finite
// number other than zero, or HMIN (and, with the supply pressure read, PZB)
// that is not finite. Null when every one is usable; its value in `value`.
#include <cmath>
#include <utility>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

const char* bad_scale(const Bearing& B, bool with_supply, double& value) {
  const std::pair<const char*, double> scales[] = {
      {"LD", B.LD}, {"FS", B.FS}, {"PS", B.PS}, {"GMS", B.GMS},
      {"QS", B.QS}, {"KS", B.KS}, {"BS", B.BS}};
  for (const auto& [name, v] : scales) {
    value = v;
    if (!std::isfinite(v) || v == 0.0) return name;
  }
  value = B.HMIN;
  if (!std::isfinite(B.HMIN)) return "HMIN";
  value = B.PZB;
  if (with_supply && !std::isfinite(B.PZB)) return "PZB";
  return nullptr;
}

}  // namespace zelbaros::bearing
