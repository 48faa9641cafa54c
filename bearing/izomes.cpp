// izomes: equilibrium search of the journal of one support.
//
// In:  B (the support's bearing at the shaft speed), LP (support number),
//      LAST (1 in the final pass of the global loop), WX, WY (load on the
//      bearing [N]).
// Out: X0, Y0, C (bearing centre and radial clearance of the bearing data),
//      FILM (film force, friction, flow and the eight coefficients of the last
//      evaluation; coefficients in N/m and Ns/m when LAST is nonzero); with
//      LAST nonzero, the characteristics (and the pressure fields) in *out.
// In/out: EPS, GAM (start position in, equilibrium position out).
// The attitude angle is turned until the film force points against the load
// (inner loop), and the eccentricity is stepped, the step halved at every
// reversal, until the force carries the load (outer loop). Every evaluation
// of the iterating search is reported to the observer (the iteration map);
// with LAST nonzero so are the characteristics (the .CHI line).
// Stops the run (common::RunStopped) after ITGMAX attitude corrections for one
// EPS, after ISOM eccentricity steps, or on a film force without direction.
#include <cmath>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

namespace {

constexpr double kEpsFloor = double(1.0E-6f);  // smallest eccentricity of a step

[[noreturn]] void stop(zelbaros::StopKind kind, int LP) { throw common::RunStopped{kind, LP}; }

}  // namespace

void izomes_kierunek(const double& FX, const double& FY, const double& ALFA, const double& GMAX,
                     double& PHI, double& DGAM) {
  const double PI = 4 * std::atan(1.0);
  const double a = std::atan(std::fabs(FY / FX));
  if (FX > 0) {
    PHI = (FY <= 0) ? PI - a : PI + a;
  } else {
    PHI = (FY > 0) ? 2 * PI - a : a;
  }
  // The one wrap: a load just below the x axis against a force just above it.
  if (ALFA > 3 * PI / 2 && PHI < PI / 2) PHI = PHI + 2 * PI;
  const double d = ALFA - PHI;
  DGAM = d;
  if (d > GMAX) DGAM = GMAX;
  if (d < -GMAX) DGAM = -GMAX;
}

void izomes(Workspace& ws, const Bearing& B, const int& LP, const int& LAST, const double& WX,
            const double& WY, double& X0, double& Y0, double& C, double& EPS, double& GAM,
            Film& FILM, Final* out, bool keep_fields) {
  using zelbaros::StopKind;
  B1& b1 = ws.b1;
  zelbaros::Observer* const obs = ws.observer;

  // 1. The bearing data and the load.
  siatka(ws, B, X0, Y0, C);
  double W0 = 0.0, ALFA = 0.0;
  obciazenie(B, WX, WY, W0, ALFA);
  double DEPS = B.DEPS;  // halved as the search goes on
  const int NSEG = B.NSEG;

  // 2. Initialisation.
  int IACT = (W0 != 0.0) ? 1 : 0;
  int ISO = 1;
  int ITG = 1;
  int ISIGN = 0;  // sign of the previous eccentricity step
  if (IACT == 1 && obs != nullptr) obs->search_started(LP);

  // 3. Constants of the search.
  const double GMAX = 90 * B.DEG;
  const double TOLWA = W0 * B.TOLW;
  const bool final_pass = LAST != 0 && out != nullptr;
  if (final_pass && keep_fields) out->segments.resize(static_cast<std::size_t>(NSEG));

  double FI = 0.0, GAMD = 0.0, HMN = 0.0, PMX = 0.0;
  for (;;) {
    // 4. Evaluation: every segment at the present EPS, GAM.
    ++ws.evaluations;
    FILM = Film{};
    HMN = 2.0;
    PMX = 0.0;
    for (int i = 1; i <= NSEG; ++i) {
      const double FI1 = B.FIP(i, 1);
      const double FI2 = B.FIP(i, 2);
      siatka_segmentu(ws, B, i);
      szczel(ws, EPS, GAM, B.OFF(i, 1), B.OFF(i, 2), FI1, b1.DFI, b1.NFI1, ws.H, ws.DH, B.HMIN);
      charad(ws, IACT, LAST, FI1, FI2, B.LD, ws.H, ws.DH, ws.P, FILM, B.PZB);
      for (int k = 1; k <= b1.NFI1; ++k) {
        if (ws.H(k) < HMN) HMN = ws.H(k);
        if (ws.P(k, 1) > PMX) PMX = ws.P(k, 1);
      }
      if (final_pass && keep_fields)
        keep_field(ws, B, FI1, out->segments[static_cast<std::size_t>(i - 1)]);
    }

    // 5. Direction of the film force against the direction of the load.
    const double FX = FILM.FX;
    const double FY = FILM.FY;
    // A film without force has no direction to turn towards.
    if (W0 != 0.0 && FX == 0.0 && FY == 0.0) stop(StopKind::ZeroFilmForce, LP);
    double PHI = 0.0, DGAM = 0.0;
    izomes_kierunek(FX, FY, ALFA, GMAX, PHI, DGAM);
    FI = PHI / B.DEG;
    GAMD = GAM / B.DEG;

    // 6. Attitude correction.
    if (IACT == 0) break;
    if (obs != nullptr) obs->search_step({LP, ISO, ITG, FI, EPS, GAMD, B.FS * FX, B.FS * FY});
    if (std::fabs(DGAM) >= B.TOLG) {
      GAM = GAM + B.RELAX * DGAM;
      ITG = ITG + 1;
      if (ITG > B.ITGMAX) stop(StopKind::AttitudeLimit, LP);
      continue;
    }

    // 7. Direction matched: does the film carry the load?
    const double D = W0 - std::sqrt(FX * FX + FY * FY);
    if (std::fabs(D) < TOLWA) {
      IACT = 0;  // one more evaluation, with the characteristics
      continue;
    }

    // 8. Eccentricity step, halved at every reversal after the first step.
    const int S = (D >= 0) ? 1 : -1;
    if (ISO != 1 && S != ISIGN) DEPS = DEPS / 2;
    const double e = EPS + S * DEPS;
    EPS = (e > 0) ? e : kEpsFloor;
    ISIGN = S;
    ITG = 1;
    ISO = ISO + 1;
    if (ISO > B.ISOM) stop(StopKind::EccentricityLimit, LP);
  }

  // 9. Finish: the characteristics, and the coefficients in N/m and Ns/m.
  if (LAST != 0) {
    const zelbaros::Characteristics chi{EPS,         GAMD,         FI,      B.GMS * FILM.GM,
                                        B.QS * FILM.QC, B.PS * PMX, C * HMN};
    izomes_koniec(ws, B, LP, WX, WY, chi, FILM, out);
  }
}

}  // namespace zelbaros::bearing
