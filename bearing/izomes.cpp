// izomes: equilibrium search of the journal of one support.
//
// In:  NAZWA (case name), LP (support number), LAST (1 in the final pass of the
//      global loop), WX, WY (load on the bearing [N]), OBR (speed [rev/min]).
// Out: X0, Y0, C (bearing centre and radial clearance from the bearing data
//      file), FILM (film force, friction, flow and the eight coefficients of
//      the last evaluation; coefficients in N/m and Ns/m when LAST is nonzero).
// In/out: EPS, GAM (start position in, equilibrium position out).
// The attitude angle is turned until the film force points against the load
// (inner loop), and the eccentricity is stepped, the step halved at every
// reversal, until the force carries the load (outer loop). The iteration map
// goes to the console and .SLD; with LAST nonzero one line goes to .CHI.
// Stops the run (status 2) after ITGMAX attitude corrections for one EPS,
// after ISOM eccentricity steps, or on a film force without direction; a
// missing bearing data file ends the run with status 1.
#include <cmath>
#include <string>

#include "bearing/bearing.hpp"

namespace bearing {

namespace {

constexpr double kEpsFloor = double(1.0E-6f);  // smallest eccentricity of a step

// One record to the console, then to .SLD (a null channel is skipped).
void both(Workspace& ws, std::string_view layout, std::initializer_list<textio::Item> items) {
  textio::write_each({ws.io.console, ws.io.sld}, layout, items);
}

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

void izomes(Workspace& ws, const std::string& NAZWA, const int& LP, const int& LAST,
            const double& WX, const double& WY, double& X0, double& Y0, double& C, double& EPS,
            double& GAM, Film& FILM, const double& OBR) {
  B1& b1 = ws.b1;

  // 1. Bearing data file of the support, read afresh at every call.
  const std::string path = "DAN/" + NAZWA + ".II" + char(48 + LP);
  if (!ws.unit5.open(path, 5)) {
    if (ws.io.console != nullptr) {
      textio::write_text(*ws.io.console, "BRAK ZBIORU " + path + " - KANAL 5");
    }
    throw textio::RunEnd{1};
  }
  double W0 = 0.0, ALFA = 0.0, LD = 0.0, TOLW = 0.0, DEPS = 0.0, TOLG = 0.0, DEG = 0.0;
  double FS = 0.0, PS = 0.0, GMS = 0.0, QS = 0.0, KS = 0.0, BS = 0.0, PZB = 0.0, HMIN = 0.0;
  double RELAX = 0.0;
  int NSEG = 0, ISOM = 0, ITGMAX = 0;
  SegTable FIP, OFF;
  SegCount NPTS;
  dane(ws, W0, ALFA, LD, NSEG, FIP, OFF, NPTS, b1.NZ, b1.ACC, TOLW, DEPS, TOLG, b1.IMAX, ISOM,
       ITGMAX, DEG, FS, PS, GMS, QS, KS, BS, WX, WY, X0, Y0, C, PZB, OBR, HMIN, RELAX);

  // 2. Initialisation.
  int IACT = (W0 != 0.0) ? 1 : 0;
  int ISO = 1;
  int ITG = 1;
  int ISIGN = 0;  // sign of the previous eccentricity step
  b1.NZ1 = b1.NZ + 1;
  b1.DZ = 1.0 / b1.NZ;
  if (IACT == 1) both(ws, R"(//15X,"MAPKA ITERACJI W PROC. IZOMES - NR PODPORY =",I2/)", {LP});

  // 3. Constants of the search.
  const double GMAX = 90 * DEG;
  const double TOLWA = W0 * TOLW;

  double FI = 0.0, GAMD = 0.0, HMN = 0.0, PMX = 0.0;
  for (;;) {
    // 4. Evaluation: every segment at the present EPS, GAM.
    ++ws.evaluations;
    for (int m = 1; m <= 12; ++m) FILM(m) = 0.0;
    HMN = 2.0;
    PMX = 0.0;
    for (int i = 1; i <= NSEG; ++i) {
      const double FI1 = FIP(i, 1);
      const double FI2 = FIP(i, 2);
      b1.NFI = NPTS(i);
      b1.NFI1 = b1.NFI + 1;
      b1.DFI = (FI2 - FI1) / b1.NFI;
      szczel(ws, EPS, GAM, OFF(i, 1), OFF(i, 2), FI1, b1.DFI, b1.NFI1, ws.H, ws.DH, HMIN);
      charad(ws, IACT, LAST, FI1, FI2, LD, ws.H, ws.DH, ws.P, FILM, PZB);
      for (int k = 1; k <= b1.NFI1; ++k) {
        if (ws.H(k) < HMN) HMN = ws.H(k);
        if (ws.P(k, 1) > PMX) PMX = ws.P(k, 1);
      }
    }

    // 5. Direction of the film force against the direction of the load.
    const double FX = FILM(1);
    const double FY = FILM(2);
    if (W0 != 0.0 && FX == 0.0 && FY == 0.0) {
      // A film without force has no direction to turn towards.
      ws.unit5.close();
      both(ws, R"(//5X,"OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.=",I2//)", {LP});
      throw textio::RunEnd{2};
    }
    double PHI = 0.0, DGAM = 0.0;
    izomes_kierunek(FX, FY, ALFA, GMAX, PHI, DGAM);
    FI = PHI / DEG;
    GAMD = GAM / DEG;

    // 6. Attitude correction.
    if (IACT == 0) break;
    both(ws, R"(2X,"ISO=",I3,1X,"ITG=",I3,1X,"FI=",F6.2,1X,"EPS=",F6.4,1X,"GAM=",F6.2,1X,"WX=",E10.4,1X,"WY=",E10.4)",
         {ISO, ITG, FI, EPS, GAMD, FS * FX, FS * FY});
    if (std::fabs(DGAM) >= TOLG) {
      GAM = GAM + RELAX * DGAM;
      ITG = ITG + 1;
      if (ITG > ITGMAX) {
        ws.unit5.close();
        both(ws, R"(//5X,"OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.= ",I2//)", {LP});
        throw textio::RunEnd{2};
      }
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
    if (ISO > ISOM) {
      ws.unit5.close();
      both(ws, R"(//5X,"OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.=",I2//)", {LP});
      throw textio::RunEnd{2};
    }
  }

  // 9. Finish.
  ws.unit5.close();
  if (LAST != 0) {
    if (ws.io.chi != nullptr) {
      textio::write(*ws.io.chi, R"(2X,F6.4,5X,F6.2,5X,F6.2,5X,E9.4,2X,E9.4,2X,E9.4,4X,E9.4)",
                    {EPS, GAMD, FI, GMS * FILM(3), QS * FILM(4), PS * PMX, C * HMN});
    }
    for (int m = 5; m <= 8; ++m) FILM(m) = FILM(m) * KS;
    for (int m = 9; m <= 12; ++m) FILM(m) = FILM(m) * BS;
  }
}

}  // namespace bearing
