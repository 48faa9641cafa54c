// dane: reads the bearing data file of one support and derives the scales.
//
// In:  WX, WY (load on the bearing [N]), OBR (shaft speed [rev/min]); the file
//      open on ws.unit5 and positioned at its start.
// Out: everything else: the values read (FIP and TOLG turned into radians),
//      NZ, ACC, IMAX (the caller passes the B1 fields) and the dimensionless
//      scales W0, ALFA, LD, DEG, FS, PS, GMS, QS, KS, BS, PZB, HMIN.
// Stops: data that the model cannot take are refused (status 1) right after
//      the data group that holds them, so that the message names its line;
//      a short or unreadable file ends the run in the reader.
#include <cmath>
#include <string>
#include <vector>

#include "bearing/bearing.hpp"
#include "bearing/direction.hpp"

namespace bearing {

namespace {

// "FIP(2,1)", "NPTS(3)": the name of a table entry for a refusal.
std::string entry(const char* name, int k, int col = 0) {
  std::string s = name;
  s += '(' + std::to_string(k);
  if (col != 0) s += ',' + std::to_string(col);
  s += ')';
  return s;
}

}  // namespace

void dane(Workspace& ws, double& W0, double& ALFA, double& LD, int& NSEG, SegTable& FIP,
          SegTable& OFF, SegCount& NPTS, int& NZ, double& ACC, double& TOLW, double& DEPS,
          double& TOLG, int& IMAX, int& ISOM, int& ITGMAX, double& DEG, double& FS, double& PS,
          double& GMS, double& QS, double& KS, double& BS, const double& WX, const double& WY,
          double& X0, double& Y0, double& C, double& PZB, const double& OBR, double& HMIN,
          double& RELAX) {
  textio::Input& in = ws.unit5;
  double ETA = 0.0, D = 0.0, LB = 0.0, HLIM = 0.0, PZ = 0.0;

  // 1. The file, group by group.
  textio::skip_lines(in, 9);
  textio::read(in, X0, Y0, ETA, D, LB, C, NSEG, HLIM);
  if (!(ETA > 0.0)) textio::refuse(in, "ETA", ETA);
  if (!(D > 0.0)) textio::refuse(in, "D", D);
  if (!(LB > 0.0)) textio::refuse(in, "LB", LB);
  if (!(C > 0.0)) textio::refuse(in, "C", C);
  // The segment tables have room for four lobes.
  if (NSEG < 1 || NSEG > 4) textio::refuse(in, "NSEG", NSEG);

  std::vector<textio::Target> group;
  group.reserve(2 * 4 + 1);

  textio::skip_lines(in, 2);
  for (int k = 1; k <= NSEG; ++k) {
    group.emplace_back(FIP(k, 1));
    group.emplace_back(FIP(k, 2));
  }
  group.emplace_back(PZ);
  textio::read_targets(in, group);
  for (int k = 1; k <= NSEG; ++k) {
    if (!(FIP(k, 2) > FIP(k, 1))) textio::refuse(in, entry("FIP", k, 2), FIP(k, 2));
  }

  textio::skip_lines(in, 2);
  group.clear();
  for (int k = 1; k <= NSEG; ++k) {
    group.emplace_back(OFF(k, 1));
    group.emplace_back(OFF(k, 2));
  }
  textio::read_targets(in, group);

  textio::skip_lines(in, 2);
  group.clear();
  for (int k = 1; k <= NSEG; ++k) group.emplace_back(NPTS(k));
  textio::read_targets(in, group);
  // Simpson's rule needs an even count; the grid holds at most 73 nodes.
  for (int k = 1; k <= NSEG; ++k) {
    if (NPTS(k) < 2 || NPTS(k) > common::kGridI - 1 || NPTS(k) % 2 != 0) {
      textio::refuse(in, entry("NPTS", k), NPTS(k));
    }
  }

  textio::skip_lines(in, 2);
  textio::read(in, NZ, ACC, IMAX, DEPS, TOLW, ISOM, TOLG, ITGMAX, RELAX);
  if (NZ < 2 || NZ > common::kGridJ - 1 || NZ % 2 != 0) textio::refuse(in, "NZ", NZ);
  // With IMAX below 2 a solver attempt would never end before convergence.
  if (IMAX < 2) textio::refuse(in, "IMAX", IMAX);
  if (ISOM < 1) textio::refuse(in, "ISOM", ISOM);
  if (ITGMAX < 1) textio::refuse(in, "ITGMAX", ITGMAX);
  textio::skip_lines(in, 1);

  // The speed comes from the rotor data; without it no scale exists.
  if (OBR == 0.0) textio::refuse(in, "OBR", OBR);

  // 2.-3. Film floor, degrees to radians, length-to-diameter ratio.
  const double PI = 4.0 * std::atan(1.0);
  HMIN = HLIM / C;
  DEG = PI / 180.0;
  LD = LB / D;

  // 4. Angles into radians.
  for (int k = 1; k <= NSEG; ++k) {
    FIP(k, 1) = FIP(k, 1) * DEG;
    FIP(k, 2) = FIP(k, 2) * DEG;
  }
  TOLG = TOLG * DEG;

  // 5. Angular speed, relative clearance, radius.
  const double OMR = PI * OBR / 30.0;
  const double PSI = 2.0 * C / D;
  const double R = D / 2.0;

  // 6. Force scale and dimensionless load.
  FS = D * LB * ETA * OMR / (PSI * PSI);
  W0 = std::sqrt(WX * WX + WY * WY) / FS;

  // 7. Direction of the load in [0, 2 pi).
  ALFA = detail::direction(WX, WY);

  // 8. Pressure, supply, friction-power, flow, stiffness and damping scales.
  // In GMS the squares OMR^2 and R^2 are formed first and then enter the
  // product from the left.
  PS = ETA * OMR / (PSI * PSI);
  PZB = PZ / PS;
  GMS = ETA * (OMR * OMR) * (R * R) * LB * D / (1000.0 * C);
  QS = OMR * D * LB * C;
  KS = 2.0 * LB * ETA * OMR / (PSI * PSI * PSI);
  BS = 2.0 * LB * ETA / (PSI * PSI * PSI);
}

}  // namespace bearing
