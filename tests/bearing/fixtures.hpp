// Shared set-up of the bearing tests: memory channels for the messages, the
// grid of one segment as the equilibrium search sets it, and bearing data
// files written into a scratch directory.
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "bearing/bearing.hpp"

namespace bearing_test {

inline const double kPi = 4.0 * std::atan(1.0);

// Memory channels standing for the console and the .SLD file of a run.
struct Messages {
  textio::Channel console;
  textio::Channel sld;
  explicit Messages(bearing::Workspace& ws) {
    console.open_memory();
    sld.open_memory();
    ws.io.console = &console;
    ws.io.sld = &sld;
  }
};

// B1 for one segment of NFI x NZ divisions, as the search fills it.
inline void set_grid(bearing::Workspace& ws, double FI1, double FI2, int NFI, int NZ,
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

// A plain circular segment from FI1 to FI2: film, then pressure and force.
struct PlainSegment {
  double FI1 = 0.0, FI2 = 2.0 * kPi;
  int NFI = 36, NZ = 4;
  double EPS = 0.6, GAM = kPi, LD = 1.0, PZB = 0.0;
  double ACC = 1.0e-6;
  int IMAX = 5000;
};

inline void solve(bearing::Workspace& ws, const PlainSegment& s, double& FX, double& FY) {
  set_grid(ws, s.FI1, s.FI2, s.NFI, s.NZ, s.ACC, s.IMAX);
  const double zero = 0.0;
  bearing::szczel(ws, s.EPS, s.GAM, zero, zero, s.FI1, ws.b1.DFI, ws.b1.NFI1, ws.H, ws.DH, zero);
  bearing::nosrey(ws, s.FI1, s.FI2, s.LD, ws.H, ws.DH, ws.P, FX, FY, s.PZB);
}

// A file in a scratch directory of this test process, removed when done.
class ScratchFile {
 public:
  ScratchFile(const std::string& name, const std::string& text) {
    dir_ = std::filesystem::temp_directory_path() /
           ("bearing_test_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / name).string();
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    std::filesystem::remove(dir_, ec);  // once the last file is gone
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

// The data groups of a bearing data file, one line each; the text lines
// between them are filled in by bearing_file.
struct BearingGroups {
  std::string g1 = "0.0 0.0 0.02 0.1 0.05 1.0E-4 1 5.0E-6";  // X0 Y0 ETA D LB C NSEG HLIM
  std::string g2 = "0.0 360.0 2.0E5";                         // FIP(k,1) FIP(k,2) ... PZ
  std::string g3 = "0.0 0.0";                                 // OFF(k,1) OFF(k,2) ...
  std::string g4 = "36";                                      // NPTS(k) ...
  std::string g5 = "4 1.0E-4 500 0.1 0.01 50 0.5 20 0.8";     // NZ ACC IMAX DEPS TOLW ISOM TOLG ITGMAX RELAX
};

// Line numbers of the groups in the file that bearing_file writes.
inline constexpr int kLineG1 = 10, kLineG2 = 13, kLineG3 = 16, kLineG4 = 19, kLineG5 = 22,
                     kLineLast = 23;

inline std::string bearing_file(const BearingGroups& g) {
  std::string t;
  for (int i = 1; i <= 9; ++i) t += "TEXT LINE " + std::to_string(i) + " 1 2 3\n";
  t += g.g1 + "\nFI1 FI2 PZ\n[DEG] [PA]\n" + g.g2 + "\nOFFSETS\n[C]\n" + g.g3 +
       "\nNPTS\n-\n" + g.g4 + "\nNZ ACC IMAX DEPS TOLW ISOM TOLG ITGMAX RELAX\n-\n" + g.g5 +
       "\nEND\n";
  return t;
}

// Everything dane returns, with the call itself.
struct DaneResult {
  double W0 = 0, ALFA = 0, LD = 0;
  int NSEG = 0;
  bearing::SegTable FIP, OFF;
  bearing::SegCount NPTS;
  double TOLW = 0, DEPS = 0, TOLG = 0;
  int ISOM = 0, ITGMAX = 0;
  double DEG = 0, FS = 0, PS = 0, GMS = 0, QS = 0, KS = 0, BS = 0;
  double X0 = 0, Y0 = 0, C = 0, PZB = 0, HMIN = 0, RELAX = 0;
};

inline DaneResult run_dane(bearing::Workspace& ws, const std::string& path, double WX, double WY,
                           double OBR) {
  DaneResult r;
  ws.unit5.open(path, 5);
  bearing::dane(ws, r.W0, r.ALFA, r.LD, r.NSEG, r.FIP, r.OFF, r.NPTS, ws.b1.NZ, ws.b1.ACC, r.TOLW,
                r.DEPS, r.TOLG, ws.b1.IMAX, r.ISOM, r.ITGMAX, r.DEG, r.FS, r.PS, r.GMS, r.QS, r.KS,
                r.BS, WX, WY, r.X0, r.Y0, r.C, r.PZB, OBR, r.HMIN, r.RELAX);
  ws.unit5.close();
  return r;
}

}  // namespace bearing_test
