// szczel: film thickness H and its circumferential derivative DH at the nodes
// of one segment, for the journal at eccentricity EPS and attitude GAM.
//
// In:  EPS, GAM (journal position from the bearing centre), O1, O2 (offset of
//      the segment's centre of curvature, units of C), FI1, DFI, NFI1 (start
//      angle, step and node count of the segment), HMIN (film floor).
// Out: H(1..NFI1), DH(1..NFI1).
// Never stops; a node whose film is thinner than HMIN is raised to HMIN and
// reported to the observer (a warning on .SLD and the console).
#include <cmath>

#include "bearing/bearing.hpp"
#include "bearing/direction.hpp"

namespace zelbaros::bearing {

void szczel(Workspace& ws, const double& EPS, const double& GAM, const double& O1,
            const double& O2, const double& FI1, const double& DFI, const int& NFI1, Line& H,
            Line& DH, const double& HMIN) {
  const double PI = 4.0 * std::atan(1.0);
  double EPSO = EPS;
  double GAMO = GAM;

  // 1.-5. The journal as seen from the segment's own centre. Without an offset
  // nothing is computed: EPSO and GAMO are EPS and GAM exactly.
  if (!(O1 == 0.0 && O2 == 0.0)) {
    // 2. Size and direction of the offset.
    const double R0 = std::sqrt(O1 * O1 + O2 * O2);
    const double BETO = detail::direction(O1, O2);

    // 3. Segment centre to journal centre, law of cosines. When the three
    // centres are (nearly) collinear the argument can round below zero; the
    // distance is then 0.
    double arg = EPS * EPS + R0 * R0 - 2.0 * R0 * EPS * std::cos(BETO - GAM);
    if (arg < 0.0) arg = 0.0;
    EPSO = std::sqrt(arg);

    // 4. Angle delta at the segment centre by the half-angle formula, in the
    // triangle of sides a = EPS, b = EPSO, r = R0. Rounding in a flat triangle
    // can make Q or the quotient slightly negative: Q <= 0 is the flat case
    // with delta = pi, a negative quotient the flat case with delta = 0.
    const double a = EPS;
    const double b = EPSO;
    const double r = R0;
    const double s = (b + a + r) / 2.0;
    double Q = s * (s - a);
    if (Q < 0.0) Q = 0.0;
    double delta;
    if (Q == 0.0) {
      delta = PI;
    } else {
      double quot = (s - b) * (s - r) / Q;
      if (quot < 0.0) quot = 0.0;
      delta = 2.0 * std::atan(std::sqrt(quot));
    }

    // 5. Which side of the offset line the journal lies on.
    if (O2 * std::cos(GAM) > O1 * std::sin(GAM)) {
      GAMO = PI + BETO + delta;
    } else {
      GAMO = PI + BETO - delta;
    }
  }

  // 6. Thickness and its derivative node by node; phi advances by a real
  // counter.
  double k = 0.0;
  for (int I = 1; I <= NFI1; ++I) {
    const double phi = FI1 + k * DFI;
    const double h = 1.0 - EPSO * std::cos(phi - GAMO);
    if (h >= HMIN) {
      H(I) = h;
    } else {
      H(I) = HMIN;
      if (ws.observer != nullptr) ws.observer->film_floor();
    }
    DH(I) = EPSO * std::sin(phi - GAMO);
    k = k + 1.0;
  }
}

}  // namespace zelbaros::bearing
