// lobe_preload, thinnest_film: the room a journal has in the lobes of its
// bore, in units of the clearance C, for the case check and its summary.
//
// Lobe k is an arc of radius R + C about its own centre, set (OFF1, OFF2) C
// from the bearing centre; its film at angle phi, with the journal centre at
// EPS (cos GAM, sin GAM) C from the bearing centre, is
//   C (1 - (EPS u(GAM) - OFF) . u(phi)),  u(a) = (cos a, sin a).
#include <algorithm>
#include <cmath>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

namespace {

constexpr double kDegree = 3.141592653589793 / 180.0;

}  // namespace

double lobe_preload(const zelbaros::Segment& s) {
  const double mid = 0.5 * (s.FI1 + s.FI2) * kDegree;
  return -(s.OFF1 * std::cos(mid) + s.OFF2 * std::sin(mid));
}

double thinnest_film(const zelbaros::Segment& s, double EPS, double GAM) {
  const double qx = EPS * std::cos(GAM * kDegree) - s.OFF1;
  const double qy = EPS * std::sin(GAM * kDegree) - s.OFF2;
  const double r = std::hypot(qx, qy);
  if (r == 0.0) return 1.0;
  // The film is thinnest where the arc faces the journal's direction seen
  // from the lobe's centre; when the arc does not reach that direction, at
  // the nearer of its ends.
  double psi = std::atan2(qy, qx) / kDegree;
  psi = s.FI1 + std::fmod(std::fmod(psi - s.FI1, 360.0) + 360.0, 360.0);
  if (psi <= s.FI2) return 1.0 - r;
  auto reach = [&](double phi) { return qx * std::cos(phi * kDegree) + qy * std::sin(phi * kDegree); };
  return 1.0 - std::max(reach(s.FI1), reach(s.FI2));
}

}  // namespace zelbaros::bearing
