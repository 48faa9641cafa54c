// Test helpers for the coefficients, the characteristics and the equilibrium
// search: a scratch working directory with DAN/, a bearing data file writer,
// a workspace with memory channels, and a one-segment set-up of B1.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bearing/bearing.hpp"
#include "textio/textio.hpp"
#include "tests/scratch_dir.hpp"

namespace search_fixtures {

inline const double kPi = 4 * std::atan(1.0);
inline const double kDeg = kPi / 180;

// The scratch working directory of the search tests.
using ::ScratchDir;

struct Lobe {
  double fi1, fi2;    // degrees
  double off1, off2;  // units of C
  int npts;
};

// The bearing data file of one support, with the values of a plain full
// bearing of L/D = 1 (D = LB = 0.1 m, C = 0.1 mm, ETA = 0.02 Pa s) as defaults.
struct BearingFile {
  double X0 = 0.0, Y0 = 0.0, ETA = 0.02, D = 0.1, LB = 0.1, C = 1.0E-4, HLIM = 1.0E-7;
  std::vector<Lobe> lobes = {{0.0, 360.0, 0.0, 0.0, 72}};
  double PZ = 0.0;
  int NZ = 8;
  double ACC = 1.0E-6;
  int IMAX = 5000;
  double DEPS = 0.1, TOLW = 1.0E-3;
  int ISOM = 100;
  double TOLG = 0.1;
  int ITGMAX = 50;
  double RELAX = 1.0;

  std::string text() const {
    std::ostringstream o;
    o.precision(17);
    o << std::uppercase;  // exponents as 1.0E-06
    for (int i = 1; i <= 9; ++i) o << "LOZYSKO - WIERSZ OPISU " << i << "\n";
    o << X0 << " " << Y0 << " " << ETA << " " << D << " " << LB << " " << C << " "
      << lobes.size() << " " << HLIM << "\n";
    o << "SEGMENTY: FI1 FI2 [ST], PZ [PA]\n-\n";
    for (const Lobe& l : lobes) o << l.fi1 << " " << l.fi2 << " ";
    o << PZ << "\n";
    o << "PRZESUNIECIA SRODKOW\n-\n";
    for (const Lobe& l : lobes) o << l.off1 << " " << l.off2 << " ";
    o << "\nPODZIALY\n-\n";
    for (const Lobe& l : lobes) o << l.npts << " ";
    o << "\nSIATKA I ITERACJE\n-\n";
    o << NZ << " " << ACC << " " << IMAX << " " << DEPS << " " << TOLW << " " << ISOM << " "
      << TOLG << " " << ITGMAX << " " << RELAX << "\n";
    o << "KONIEC\n";
    return o.str();
  }
  // Writes DAN/<nazwa>.II<digit of lp> in the working directory.
  void write(const std::string& nazwa, int lp) const {
    std::ofstream f("DAN/" + nazwa + ".II" + char(48 + lp), std::ios::binary);
    f << text();
  }

  // Scales as the bearing data defines them (to within rounding).
  double omr(double obr) const { return kPi * obr / 30; }
  double psi() const { return 2 * C / D; }
  double FS(double obr) const { return D * LB * ETA * omr(obr) / (psi() * psi()); }
  double PS(double obr) const { return ETA * omr(obr) / (psi() * psi()); }
  double KS(double obr) const { return 2 * LB * ETA * omr(obr) / (psi() * psi() * psi()); }
  double BS() const { return 2 * LB * ETA / (psi() * psi() * psi()); }
  double GMS(double obr) const {
    const double R = D / 2;
    return ETA * omr(obr) * omr(obr) * R * R * LB * D / (1000 * C);
  }
  double QS(double obr) const { return omr(obr) * D * LB * C; }
};

// A workspace whose console, .SLD and .CHI are memory channels.
struct Rig {
  textio::Channel console, sld, chi;
  bearing::Workspace ws;
  Rig() {
    console.open_memory();
    sld.open_memory();
    chi.open_memory();
    ws.io.console = &console;
    ws.io.sld = &sld;
    ws.io.chi = &chi;
    textio::set_report_channel(&console);
  }
  ~Rig() { textio::set_report_channel(nullptr); }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
};

// What one izomes call left: the results, or the status it ended the run with.
struct Search {
  int status = 0;  // 0 returned, else RunEnd status
  double X0 = 0.0, Y0 = 0.0, C = 0.0, EPS = 0.0, GAM = 0.0;
  bearing::Film FILM;
};

inline Search search(Rig& rig, const std::string& nazwa, int lp, int last, double wx, double wy,
                     double eps, double gam, double obr) {
  Search s;
  s.EPS = eps;
  s.GAM = gam;
  try {
    bearing::izomes(rig.ws, nazwa, lp, last, wx, wy, s.X0, s.Y0, s.C, s.EPS, s.GAM, s.FILM, obr);
  } catch (const textio::RunEnd& e) {
    s.status = e.status;
  }
  return s;
}

// Splits the text of a memory channel into its records.
inline std::vector<std::string> records(const textio::Channel& ch) {
  std::vector<std::string> out;
  std::istringstream in(ch.text());
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// One segment of the grid set up in B1 as the search does it.
struct Segment {
  double fi1, fi2;  // radians
  int nfi;
  int nz;
  double ld;
  double pzb;
  double acc = 1.0E-10;
  int imax = 20000;
};

inline void set_grid(bearing::Workspace& ws, const Segment& s) {
  ws.b1.NZ = s.nz;
  ws.b1.NZ1 = s.nz + 1;
  ws.b1.DZ = 1.0 / s.nz;
  ws.b1.ACC = s.acc;
  ws.b1.IMAX = s.imax;
  ws.b1.NFI = s.nfi;
  ws.b1.NFI1 = s.nfi + 1;
  ws.b1.DFI = (s.fi2 - s.fi1) / s.nfi;
}

// Film thickness and static field of the segment at (eps, gam) with lobe
// offsets (o1, o2); returns the film force.
inline void solve_static(bearing::Workspace& ws, const Segment& s, double eps, double gam,
                         double o1, double o2, common::Line& H, common::Line& DH,
                         common::Grid& P, double& FX, double& FY) {
  set_grid(ws, s);
  const double hmin = 1.0E-3;
  bearing::szczel(ws, eps, gam, o1, o2, s.fi1, ws.b1.DFI, ws.b1.NFI1, H, DH, hmin);
  bearing::nosrey(ws, s.fi1, s.fi2, s.ld, H, DH, P, FX, FY, s.pzb);
}

}  // namespace search_fixtures
