// bearing_refusal: the first value of a data group of a bearing data file
// that the model cannot take, with its name as the refusal names it.
//
// In:  b, the bearing's data (angles in degrees); OBR, the shaft speed
//      [rev/min], for the derived scales; group, the file's data group
//      (1 size and oil, 2 lobe angles and supply, 4 divisions, 5 settings;
//      group 3, the offsets, has no limits).
// Out: the name and the value as shown, or nothing when the group's values
//      can be run. read_bearing refuses at the group's last line; the library
//      checks data formed in memory with the same limits (bearing_problem).
#include <optional>
#include <string>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

namespace {

std::string entry(const char* name, int k, int col = 0) {
  std::string s = name;
  s += '(' + std::to_string(k);
  if (col != 0) s += ',' + std::to_string(col);
  s += ')';
  return s;
}

Refusal of(std::string name, double v) { return {std::move(name), textio::shown(v)}; }
Refusal of(std::string name, int v) { return {std::move(name), std::to_string(v)}; }

// The scales that the bearing search divides or multiplies by: refused when
// they are not finite numbers other than zero (a clearance near zero, a
// viscosity or a length near the largest double, an extreme speed).
std::optional<Refusal> scales(const zelbaros::BearingData& b, const double& OBR, bool with_supply) {
  Bearing B;
  dane(b, OBR, B);
  double value = 0.0;
  if (const char* name = bad_scale(B, with_supply, value)) return of(name, value);
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> bearing_refusal(const zelbaros::BearingData& b, const double& OBR,
                                       int group) {
  switch (group) {
    case 1:
      if (!(b.ETA > 0.0)) return of("ETA", b.ETA);
      if (!(b.D > 0.0)) return of("D", b.D);
      if (!(b.LB > 0.0)) return of("LB", b.LB);
      if (!(b.C > 0.0)) return of("C", b.C);
      // The segment tables have room for four lobes.
      if (b.NSEG < 1 || b.NSEG > 4) return of("NSEG", b.NSEG);
      return scales(b, OBR, false);
    case 2:
      // A lobe lies on the bore: it ends after it starts and spans at most
      // the whole circle.
      for (int k = 1; k <= b.NSEG; ++k)
        if (!(b.seg[k - 1].FI2 > b.seg[k - 1].FI1) || b.seg[k - 1].FI2 - b.seg[k - 1].FI1 > 360.0)
          return of(entry("FIP", k, 2), b.seg[k - 1].FI2);
      return scales(b, OBR, true);
    case 4:
      // Simpson's rule needs an even count; the grid holds at most 73 nodes.
      for (int k = 1; k <= b.NSEG; ++k) {
        const int n = b.seg[k - 1].NPTS;
        if (n < 2 || n > common::kGridI - 1 || n % 2 != 0) return of(entry("NPTS", k), n);
      }
      return std::nullopt;
    case 5:
      if (b.NZ < 2 || b.NZ > common::kGridJ - 1 || b.NZ % 2 != 0) return of("NZ", b.NZ);
      // With IMAX below 2 a solver attempt would never end before convergence;
      // the limits are bounded far above any real case, so that no counter can
      // overflow and no run can go on for ever.
      if (b.IMAX < 2 || b.IMAX > kMaxIMAX) return of("IMAX", b.IMAX);
      if (b.ISOM < 1 || b.ISOM > kMaxSteps) return of("ISOM", b.ISOM);
      if (b.ITGMAX < 1 || b.ITGMAX > kMaxSteps) return of("ITGMAX", b.ITGMAX);
      // A negative tolerance can never be met.
      if (!(b.ACC >= 0.0)) return of("ACC", b.ACC);
      if (!(b.TOLW >= 0.0)) return of("TOLW", b.TOLW);
      if (!(b.TOLG >= 0.0)) return of("TOLG", b.TOLG);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace zelbaros::bearing
