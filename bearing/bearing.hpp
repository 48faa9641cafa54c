// The hydrodynamic bearing model of one support: bearing data and film
// geometry, Reynolds pressure solvers, film force integration, stiffness and
// damping coefficients, static characteristics and the equilibrium search.
// Every routine takes the run's Workspace as an extra first argument; it holds
// the shared records B1 and B2, the routines' own saved work arrays and the
// observer that the search and the solvers report to. A condition that stops
// the calculation throws common::RunStopped.
#pragma once

#include <optional>
#include <string>

#include "common/arrays.hpp"
#include "common/stop.hpp"
#include "textio/textio.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::bearing {

using common::FMat;
using common::FVec;
using common::Grid;
using common::Line;

using SegTable = FMat<double, 4, 2>;  // FIP(4,2), OFF(4,2)
using SegCount = FVec<int, 4>;        // NPTS(4)

// FILM: what one search returns for its support, summed over the segments.
struct Film {
  double FX = 0.0, FY = 0.0;  // film force
  double GM = 0.0;            // friction
  double QC = 0.0;            // flow
  // Stiffness and damping coefficients, in the order dynper delivers them.
  double GAM11 = 0.0, GAM21 = 0.0, GAM12 = 0.0, GAM22 = 0.0;
  double BETA11 = 0.0, BETA21 = 0.0, BETA12 = 0.0, BETA22 = 0.0;
};

// A support's bearing ready for its searches: the values of its data file
// (FIP and TOLG in radians) and the scales at the shaft speed. Formed once
// per run by dane.
struct Bearing {
  double X0 = 0.0, Y0 = 0.0, C = 0.0, LB = 0.0;
  int NSEG = 0;
  SegTable FIP, OFF;
  SegCount NPTS;
  int NZ = 0, IMAX = 0, ISOM = 0, ITGMAX = 0;
  double ACC = 0.0, DEPS = 0.0, TOLW = 0.0, TOLG = 0.0, RELAX = 0.0;
  double DEG = 0.0, LD = 0.0, FS = 0.0, PS = 0.0, PZB = 0.0, GMS = 0.0, QS = 0.0, KS = 0.0,
         BS = 0.0, HMIN = 0.0;
};

// Grid sizes, steps, solver accuracy and limit of the segment being solved.
struct B1 {
  double DFI = 0.0;  // circumferential step [rad]
  double DZ = 0.0;   // axial step, 1/NZ
  double ACC = 0.0;  // relative accuracy of sor, sor1
  int NFI = 0;       // circumferential divisions
  int NFI1 = 0;      // NFI + 1
  int NZ = 0;        // axial divisions of the half-length
  int NZ1 = 0;       // NZ + 1
  int IMAX = 0;      // iteration limit of sor, sor1
};

// Coefficients of the discretised film equation of the segment, and OMEGA.
struct B2 {
  Line AP;            // coefficient of P(I+1, J)
  Line AM;            // coefficient of P(I-1, J)
  double AZ = 0.0;    // coefficient of the axial neighbours
  Line RF;            // right-hand-side factor
  double OMEGA = 0.0; // over-relaxation factor
};

// Everything the bearing routines share or keep for the run.
struct Workspace {
  B1 b1;
  B2 b2;
  zelbaros::Observer* observer = nullptr;  // null: nothing is reported

  // Saved work arrays of the routines, refilled at every call.
  Grid sor_POLD;
  Grid sor1_POLD;
  Line nosrey_RS;
  Line nosno_WZ;
  Line nosno1_WZ;
  Grid dynper_G1, dynper_G2, dynper_PP, dynper_PROD;
  Line dynper_RX, dynper_RY;
  Grid tarcie_TAU;
  FVec<double, 9> tarcie_S;
  Line przepl_QZ;

  // Working storage of izomes for one segment at a time.
  Line H, DH;
  Grid P;

  // Counters of the pressure sweeps (for measurements; never printed).
  long long sweeps = 0;
  long long node_updates = 0;
  long long evaluations = 0;  // film evaluations made by izomes
};

// Upper limits of the iteration counts of a bearing data file: far above any
// real case (tens to a few thousands), low enough that no counter overflows
// and the iteration map of a search stays bounded.
inline constexpr int kMaxIMAX = 1000000;  // sweeps of one pressure-solver attempt
inline constexpr int kMaxSteps = 1000;    // ISOM, ITGMAX

// Reads a bearing data file (open on `in`, at its start) into `data`,
// refusing values that the model cannot take at shaft speed OBR
// (textio::Refused).
// group1_line, when given, receives the line where group 1 ends.
void read_bearing(textio::Input& in, zelbaros::BearingData& data, const double& OBR,
                  int* group1_line = nullptr);

// The bearing ready for the searches at shaft speed OBR [rev/min]: angles into
// radians and the dimensionless scales.
void dane(const zelbaros::BearingData& data, const double& OBR, Bearing& B);

// The first scale of B that the searches cannot work with (not finite, or
// zero where they divide by it), with its value; null when all are usable.
// PZB counts only `with_supply`, once the supply pressure has been read.
const char* bad_scale(const Bearing& B, bool with_supply, double& value);

// The dimensionless load W0 and its direction ALFA for the load (WX, WY) [N].
void obciazenie(const Bearing& B, const double& WX, const double& WY, double& W0, double& ALFA);

// Film thickness H and its derivative DH at the nodes of one segment.
void szczel(Workspace& ws, const double& EPS, const double& GAM, const double& O1,
            const double& O2, const double& FI1, const double& DFI, const int& NFI1, Line& H,
            Line& DH, const double& HMIN);

// Coefficients, boundary values, static pressure P and film force of one segment.
void nosrey(Workspace& ws, const double& FI1, const double& FI2, const double& LD, const Line& H,
            const Line& DH, Grid& P, double& FX, double& FY, const double& PZB);

// Static pressure by over-relaxation with cavitation; OMEGA may be lowered.
void sor(Workspace& ws, Grid& P, const Line& AP, const Line& AM, const double& AZ,
         const Line& RHS, double& OMEGA);

// Perturbation pressure PP on the static field P (zero where P is zero).
void sor1(Workspace& ws, Grid& PP, const Grid& P, const Line& AP, const Line& AM,
          const double& AZ, const Line& RHS, const double& OMEGA);

// Film force (FX, FY) of a field Q on the current segment.
void nosno(Workspace& ws, const Grid& Q, const double& FI1, const double& FI2, double& FX,
           double& FY);

// -1/4 of the integral of a field Q over the current segment.
void nosno1(Workspace& ws, const Grid& Q, double& S);

// The eight stiffness and damping coefficients of the current segment.
void dynper(Workspace& ws, const Grid& P, const Line& H, const Line& DH, const double& FI1,
            const double& FI2, double& GAM11, double& GAM21, double& GAM12, double& GAM22,
            double& BETA11, double& BETA21, double& BETA12, double& BETA22);

// Oil flow QC of the current segment.
void przepl(Workspace& ws, const Grid& P, const Line& H, const double& LD, double& QC);

// Friction GM of the current segment.
void tarcie(Workspace& ws, const Grid& P, const Line& H, double& GM);

// Solves one segment and adds its force (and characteristics) to FILM.
void charad(Workspace& ws, const int& IACT, const int& LAST, const double& FI1,
            const double& FI2, const double& LD, const Line& H, const Line& DH, Grid& P,
            Film& FILM, const double& PZB);

// Direction of the film force (FX, FY) as the search sees it: the film angle
// PHI in [0, 2 pi), raised by 2 pi when ALFA > 3 pi/2 and PHI < pi/2, and the
// attitude step DGAM = ALFA - PHI limited to [-GMAX, GMAX]. Part of izomes.
void izomes_kierunek(const double& FX, const double& FY, const double& ALFA, const double& GMAX,
                     double& PHI, double& DGAM);

// What a search in the final pass leaves for the result of the run: the
// static characteristics and the residual |film force + load| [N] of the
// final evaluation, and (when kept) the pressure field of each lobe. The run
// turns it into its public result.
struct Final {
  zelbaros::Characteristics chi;
  double residual = 0.0;
  std::vector<zelbaros::SegmentField> segments;
};

// The end of a search in the final pass: the characteristics chi to *out and
// the observer, the residual to *out, the coefficients of FILM into N/m, Ns/m.
void izomes_koniec(Workspace& ws, const Bearing& B, const int& LP, const double& WX,
                   const double& WY, const zelbaros::Characteristics& chi, Film& FILM,
                   Final* out);

// A value of a bearing's data that the model cannot take: its name as the
// refusal names it ("C", "NPTS(2)") and the value as shown.
struct Refusal {
  std::string name;
  std::string value;
};
// The first such value of a data group of the bearing data file (1 size and
// oil, 2 lobe angles and supply pressure, 4 divisions, 5 settings), or none.
std::optional<Refusal> bearing_refusal(const zelbaros::BearingData& b, const double& OBR, int group);

// The start of a search: X0, Y0, C of the bearing, and NZ, ACC, IMAX, NZ1,
// DZ into B1.
void siatka(Workspace& ws, const Bearing& B, double& X0, double& Y0, double& C);

// The grid of lobe i into B1: NFI, NFI1, DFI.
void siatka_segmentu(Workspace& ws, const Bearing& B, const int& i);

// Equilibrium search of the journal of support LP under the load (WX, WY).
// With LAST nonzero and `out` given, the characteristics and (with
// keep_fields) the pressure fields of the final evaluation go into *out.
void izomes(Workspace& ws, const Bearing& B, const int& LP, const int& LAST, const double& WX,
            const double& WY, double& X0, double& Y0, double& C, double& EPS, double& GAM,
            Film& FILM, Final* out = nullptr, bool keep_fields = false);

// The same search by a damped Newton iteration on the journal centre, with
// the film stiffness of dynper as its Jacobian (opt-in: zelbaros::Search::Newton).
// Same arguments and results; stops with StopKind::NewtonNoConvergence.
void izomes_newton(Workspace& ws, const Bearing& B, const int& LP, const int& LAST,
                   const double& WX, const double& WY, double& X0, double& Y0, double& C,
                   double& EPS, double& GAM, Film& FILM, Final* out = nullptr,
                   bool keep_fields = false);

// Preload of a lobe: how far its centre of curvature is set from the bearing
// centre towards the far side of the bore, along the lobe's middle direction,
// in units of C (0 for a plain bore; 0.4 for each lobe of the lemon bore of
// examples/three_supports).
double lobe_preload(const zelbaros::Segment& s);
// The thinnest film of a lobe in units of C with the journal centre at EPS
// (units of C) and GAM [degrees] from the bearing centre; 1 - preload at the
// lobe's middle for a centred journal, 0 or below when the journal lies
// beyond the lobe's arc of the bore.
double thinnest_film(const zelbaros::Segment& s, double EPS, double GAM);

// The static field of the segment just solved (B1, H, P of ws) into f.
void keep_field(const Workspace& ws, const Bearing& d, double FI1, zelbaros::SegmentField& f);

}  // namespace zelbaros::bearing
