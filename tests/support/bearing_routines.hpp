// The bearing routines driven one by one (for the bearing tests and the
// pressure-solver benchmark): the grid of one segment set up in B1 as the
// equilibrium search sets it, a segment solved from its film to its pressure,
// an observer that records what the routines report, a workspace reporting to
// it, the entries of FILM by number, the scales of a bearing and one call of
// the equilibrium search.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bearing/bearing.hpp"
#include "tests/support/ending.hpp"

namespace zelbaros::test_support {

inline const double kPi = 4.0 * std::atan(1.0);
inline const double kDeg = kPi / 180.0;

// B1 for one segment of NFI x NZ divisions from FI1 to FI2, as the search fills it.
inline void set_grid(zelbaros::bearing::Workspace& ws, double FI1, double FI2, int NFI, int NZ,
                     double ACC = 1.0e-6, int IMAX = 5000) {
  ws.b1.NZ = NZ;
  ws.b1.NZ1 = NZ + 1;
  ws.b1.DZ = 1.0 / NZ;
  ws.b1.ACC = ACC;
  ws.b1.IMAX = IMAX;
  ws.b1.NFI = NFI;
  ws.b1.NFI1 = NFI + 1;
  ws.b1.DFI = (FI2 - FI1) / NFI;
}

// A plain circular segment from FI1 to FI2, solved into the workspace's own
// H, DH and P: film (no offset, no floor), then pressure and force.
struct PlainSegment {
  double FI1 = 0.0, FI2 = 2.0 * kPi;
  int NFI = 36, NZ = 4;
  double EPS = 0.6, GAM = kPi, LD = 1.0, PZB = 0.0;
  double ACC = 1.0e-6;
  int IMAX = 5000;
};

inline void solve(zelbaros::bearing::Workspace& ws, const PlainSegment& s, double& FX, double& FY) {
  set_grid(ws, s.FI1, s.FI2, s.NFI, s.NZ, s.ACC, s.IMAX);
  const double zero = 0.0;
  zelbaros::bearing::szczel(ws, s.EPS, s.GAM, zero, zero, s.FI1, ws.b1.DFI, ws.b1.NFI1, ws.H, ws.DH,
                            zero);
  zelbaros::bearing::nosrey(ws, s.FI1, s.FI2, s.LD, ws.H, ws.DH, ws.P, FX, FY, s.PZB);
}

// A segment of any lobe, solved into arrays of the caller's.
struct Segment {
  double fi1, fi2;  // radians
  int nfi;
  int nz;
  double ld;
  double pzb;
  double acc = 1.0E-10;
  int imax = 20000;
};

// Film thickness and static field of the segment at (eps, gam) with lobe
// offsets (o1, o2); returns the film force.
inline void solve_static(zelbaros::bearing::Workspace& ws, const Segment& s, double eps, double gam,
                         double o1, double o2, zelbaros::common::Line& H,
                         zelbaros::common::Line& DH, zelbaros::common::Grid& P, double& FX,
                         double& FY) {
  set_grid(ws, s.fi1, s.fi2, s.nfi, s.nz, s.acc, s.imax);
  const double hmin = 1.0E-3;
  zelbaros::bearing::szczel(ws, eps, gam, o1, o2, s.fi1, ws.b1.DFI, ws.b1.NFI1, H, DH, hmin);
  zelbaros::bearing::nosrey(ws, s.fi1, s.fi2, s.ld, H, DH, P, FX, FY, s.pzb);
}

// What the bearing routines report, in order, with every value. The calls of
// the global loop are recorded too: a bearing routine must never make them.
class Recorder : public zelbaros::Observer {
 public:
  std::vector<std::string> log;
  std::vector<zelbaros::SearchStep> steps;
  std::vector<zelbaros::Characteristics> chi;

  void search_started(int s) override { log.push_back("search_started " + std::to_string(s)); }
  void search_step(const zelbaros::SearchStep& s) override {
    steps.push_back(s);
    log.push_back("search_step " + values({double(s.support), double(s.ISO), double(s.ITG), s.FI,
                                           s.EPS, s.GAM, s.WX, s.WY}));
  }
  void film_floor() override { log.push_back("film_floor"); }
  void no_equilibrium(int s, double residual) override {
    log.push_back("no_equilibrium " + std::to_string(s) + " " + values({residual}));
  }
  void pressure_retry(int IOMEG) override {
    log.push_back("pressure_retry " + std::to_string(IOMEG));
  }
  void characteristics(int s, const zelbaros::Characteristics& c) override {
    chi.push_back(c);
    log.push_back("characteristics " + std::to_string(s) + " " +
                  values({c.EPS, c.GAM, c.FI, c.GM, c.QC, c.PMAX, c.HMIN}));
  }
  void started(const zelbaros::CaseData&) override { log.push_back("unexpected started"); }
  void initial(const zelbaros::Pass&) override { log.push_back("unexpected initial"); }
  void pass_done(const zelbaros::Pass&) override { log.push_back("unexpected pass_done"); }
  void pass_unconverged(int) override { log.push_back("unexpected pass_unconverged"); }
  void stopped(const zelbaros::Stop&) override { log.push_back("unexpected stopped"); }

 private:
  static std::string values(std::initializer_list<double> v) {
    std::string s;
    char buf[32];
    for (double x : v) {
      std::snprintf(buf, sizeof buf, "%.17g", x);
      s += (s.empty() ? "" : " ") + std::string(buf);
    }
    return s;
  }
};

// A workspace whose routines report to a Recorder.
struct Rig {
  Recorder seen;
  zelbaros::bearing::Workspace ws;
  Rig() { ws.observer = &seen; }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
};

// FILM(m), m = 1..12, in the order the search has always delivered them:
// force, friction, flow, then the stiffness and damping coefficients.
using FilmEntry = double zelbaros::bearing::Film::*;
inline constexpr FilmEntry kFilmEntries[12] = {
    &zelbaros::bearing::Film::FX,     &zelbaros::bearing::Film::FY,
    &zelbaros::bearing::Film::GM,     &zelbaros::bearing::Film::QC,
    &zelbaros::bearing::Film::GAM11,  &zelbaros::bearing::Film::GAM21,
    &zelbaros::bearing::Film::GAM12,  &zelbaros::bearing::Film::GAM22,
    &zelbaros::bearing::Film::BETA11, &zelbaros::bearing::Film::BETA21,
    &zelbaros::bearing::Film::BETA12, &zelbaros::bearing::Film::BETA22};
inline double& film_entry(zelbaros::bearing::Film& f, int m) { return f.*kFilmEntries[m - 1]; }
inline double film_entry(const zelbaros::bearing::Film& f, int m) { return f.*kFilmEntries[m - 1]; }

// The scales of a bearing at shaft speed obr [rev/min], as the bearing data
// define them (to within rounding).
struct Scales {
  double FS, PS, KS, BS, GMS, QS;
  Scales(const zelbaros::BearingData& b, double obr) {
    const double omr = kPi * obr / 30, psi = 2 * b.C / b.D, R = b.D / 2;
    FS = b.D * b.LB * b.ETA * omr / (psi * psi);
    PS = b.ETA * omr / (psi * psi);
    KS = 2 * b.LB * b.ETA * omr / (psi * psi * psi);
    BS = 2 * b.LB * b.ETA / (psi * psi * psi);
    GMS = b.ETA * omr * omr * R * R * b.LB * b.D / (1000 * b.C);
    QS = omr * b.D * b.LB * b.C;
  }
};

// What one izomes call left: how it ended and its results.
struct Search {
  Ending ending;
  double X0 = 0.0, Y0 = 0.0, C = 0.0, EPS = 0.0, GAM = 0.0;
  zelbaros::bearing::Film FILM;
};

// One equilibrium search of support lp with bearing data d at speed obr,
// from (eps, gam), under the load (wx, wy): the program's own search, or the
// Newton search.
inline Search search(zelbaros::bearing::Workspace& ws, const zelbaros::BearingData& d, int lp,
                     int last, double wx, double wy, double eps, double gam, double obr,
                     zelbaros::bearing::Final* out = nullptr, bool keep_fields = false,
                     zelbaros::Search which = zelbaros::Search::Standard) {
  zelbaros::bearing::Bearing B;
  zelbaros::bearing::dane(d, obr, B);
  Search s;
  s.EPS = eps;
  s.GAM = gam;
  const auto routine =
      which == zelbaros::Search::Newton ? zelbaros::bearing::izomes_newton
                                        : zelbaros::bearing::izomes;
  s.ending = ending_of([&] {
    routine(ws, B, lp, last, wx, wy, s.X0, s.Y0, s.C, s.EPS, s.GAM, s.FILM, out, keep_fields);
  });
  return s;
}

}  // namespace zelbaros::test_support
