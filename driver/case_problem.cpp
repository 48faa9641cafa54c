// bearing_problem and case_problem: the values of data formed or changed in
// memory that a run cannot take, with the limits the case reader applies to
// the files (the bearing's through bearing::bearing_refusal, group by group).
#include <cmath>

#include "driver/driver.hpp"

zelbaros::DataProblem zelbaros::bearing_problem(const BearingData& bearing, double OBR) {
  for (int group : {1, 2, 4, 5})
    if (const auto r = bearing::bearing_refusal(bearing, OBR, group)) return {0, r->name, r->value};
  return {};
}

zelbaros::DataProblem zelbaros::case_problem(const CaseData& data) {
  if (!std::isfinite(data.OBR) || data.OBR == 0.0) return {0, "OBR", textio::shown(data.OBR)};
  const int NDOF = 4 * (static_cast<int>(data.elements.size()) + 1);
  for (const Load& q : data.loads) {
    if (q.NKQ < 1 || q.NKQ > NDOF) return {0, "NKQ", std::to_string(q.NKQ)};
    if (!std::isfinite(q.QQ)) return {0, "QQ", textio::shown(q.QQ)};
  }
  // The oil of a run at the running temperature, with the limits of its file
  // (driver/oil.cpp) on what a study changes: the heat balance's constants
  // and the supply temperatures.
  if (data.oil) {
    const Oil& o = *data.oil;
    constexpr double kAbsoluteZero = -273.15;
    if (!(o.RHO15 > 0.0) || !std::isfinite(o.RHO15)) return {0, "RHO15", textio::shown(o.RHO15)};
    if (!(o.CP > 0.0) || !std::isfinite(o.CP)) return {0, "CP", textio::shown(o.CP)};
    if (!(o.TSUP > kAbsoluteZero) || !std::isfinite(o.TSUP)) return {0, "TSUP", textio::shown(o.TSUP)};
    if (!(o.LAMBDA >= 0.0 && o.LAMBDA < 1.0)) return {0, "LAMBDA", textio::shown(o.LAMBDA)};
    if (!(o.KEFF >= 0.0 && o.KEFF <= 1.0)) return {0, "KEFF", textio::shown(o.KEFF)};
    for (std::size_t s = 0; s < o.supply.size(); ++s)
      if (!(o.supply[s] > kAbsoluteZero) || !std::isfinite(o.supply[s]))
        return {static_cast<int>(s) + 1, "TSUP(" + std::to_string(s + 1) + ")",
                textio::shown(o.supply[s])};
  }
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    DataProblem p = bearing_problem(data.supports[s].bearing, data.OBR);
    if (p) {
      p.support = static_cast<int>(s) + 1;
      return p;
    }
  }
  return {};
}
