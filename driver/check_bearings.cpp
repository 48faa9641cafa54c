// check_bearings: reads the bearing data file of every support once, and the
// .GAF stiffnesses when IGAF is 2, before anything is calculated, so that a
// missing or bad file is refused (status 1) instead of stopping a pass midway.
#include <string>

#include "driver/driver.hpp"

namespace driver {

void check_bearings(Files& files, const Case& cs, bearing::Workspace& ws) {
  for (int LP = 1; LP <= cs.NP; ++LP) {
    const std::string path = "DAN/" + cs.NAZWA + ".II" + static_cast<char>(48 + LP);
    if (!ws.unit5.open(path, 5)) {
      textio::write_text(files.console, "BRAK ZBIORU " + path + " - KANAL 5");
      throw textio::RunEnd{1};
    }
    double W0, ALFA, LD, ACC, TOLW, DEPS, TOLG, DEG, FS, PS, GMS, QS, KS, BS, X0, Y0, C, PZB,
        HMIN, RELAX;
    int NSEG, NZ, IMAX, ISOM, ITGMAX;
    bearing::SegTable FIP, OFF;
    bearing::SegCount NPTS;
    const double zero = 0.0;
    bearing::dane(ws, W0, ALFA, LD, NSEG, FIP, OFF, NPTS, NZ, ACC, TOLW, DEPS, TOLG, IMAX, ISOM,
                  ITGMAX, DEG, FS, PS, GMS, QS, KS, BS, zero, zero, X0, Y0, C, PZB, cs.OBR, HMIN,
                  RELAX);
    ws.unit5.close();
  }

  if (cs.IGAF == 2) {
    textio::Input& gaf = files.in40;
    FVec<double, 8> GAF;
    textio::skip_lines(gaf, 9);
    for (int s = 1; s <= cs.NP; ++s) {
      textio::read(gaf, GAF(1), GAF(2), GAF(3), GAF(4), GAF(5), GAF(6), GAF(7), GAF(8));
      if (GAF(1) == 0.0) textio::refuse(gaf, "GAF(1)", GAF(1));
      if (GAF(4) == 0.0) textio::refuse(gaf, "GAF(4)", GAF(4));
    }
    gaf.rewind();
  }
}

}  // namespace driver
