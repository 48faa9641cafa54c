// global_loop: the fixed-point iteration that couples the shaft with its
// bearings. Each pass hands the relaxed reactions to the bearing searches as
// loads, displaces the support nodes to the journal centres, solves the shaft
// and compares the new reactions with those of the previous pass. Once they
// agree, one final pass (LAST = 1) computes the film coefficients. Returns
// false when the pass limit stops the run (stop message and banner written).
#include <cmath>

#include "driver/driver.hpp"
#include "shaft/shaft.hpp"

namespace driver {

namespace {

// The map block of one pass (or of the initial state) to one channel.
void write_map(textio::Channel& out, const Case& cs, int ITERG, const Vec& Q) {
  write_iterg_header(out, ITERG);
  for (int LP = 1; LP <= cs.NP; ++LP)
    write_map_line(out, LP, cs.EPSGAM(LP, 1), cs.EPSGAM(LP, 2) * kRadToDeg, cs.UF(2 * LP - 1),
                   cs.UF(2 * LP), cs.UG(2 * LP - 1), cs.UG(2 * LP), Q(2 * LP - 1), Q(2 * LP));
}

}  // namespace

bool global_loop(Files& files, Case& cs, bearing::Workspace& ws) {
  const textio::Streams io{&files.console, &files.out10, &files.out11};
  const int NP2 = cs.NP2;

  // Preparation: load vector, first reactions by the lever rule.
  int LAST = 0;
  shaft::obc(cs.NE, cs.NDOF, cs.NW, cs.L, cs.DZM, cs.DWM, cs.RO, cs.NQ, cs.NKQ, cs.QQ, cs.F);
  shaft::rekzer(cs.NDOF, NP2, cs.NOK, cs.L, cs.F, cs.RE1);
  for (int i = 1; i <= NP2; ++i) {
    cs.UF(i) = 0.0;
    cs.UG(i) = 0.0;
    cs.RE(i) = cs.RE1(i);
    cs.RE2(i) = cs.RE1(i);
  }
  write_console_heading(files.console);
  write_map(files.console, cs, 0, cs.RE);
  write_map(files.out10, cs, 0, cs.RE);

  int ITERG = 1;
  FVec<double, 8> GAF;  // keeps its values between readings, as a null value leaves them
  bearing::Film FILM;
  for (;;) {
    // 1. Support structure.
    if (cs.IGAF != 0) {
      for (int i = 1; i <= NP2; ++i) cs.QF(i) = -cs.RE1(i);
      if (cs.IGAF == 2) {
        textio::Input& gaf = files.in40;
        textio::skip_lines(gaf, 9);
        for (int s = 1; s <= cs.NP; ++s) {
          textio::read(gaf, GAF(1), GAF(2), GAF(3), GAF(4), GAF(5), GAF(6), GAF(7), GAF(8));
          cs.UF(2 * s - 1) = -(cs.QF(2 * s - 1) / GAF(1));
          cs.UF(2 * s) = -(cs.QF(2 * s) / GAF(4));
        }
        gaf.rewind();
      }
    }

    // 2. Bearings: journal positions for the relaxed reactions.
    for (int LP = 1; LP <= cs.NP; ++LP) {
      const double WX = -cs.RE1(2 * LP - 1);
      const double WY = -cs.RE1(2 * LP);
      double EPS = cs.EPSGAM(LP, 1);
      double GAM = cs.EPSGAM(LP, 2);
      double X0 = 0.0, Y0 = 0.0, C = 0.0;
      bearing::izomes(ws, cs.NAZWA, LP, LAST, WX, WY, X0, Y0, C, EPS, GAM, FILM, cs.OBR);
      if (LAST != 0)
        for (int k = 1; k <= 8; ++k) cs.GAMBET(LP, k) = FILM(4 + k);
      cs.UG(2 * LP - 1) = (EPS * C) * std::cos(GAM) + X0 + cs.UF(2 * LP - 1);
      cs.UG(2 * LP) = (EPS * C) * std::sin(GAM) + Y0 + cs.UF(2 * LP);
      cs.EPSGAM(LP, 1) = EPS;
      cs.EPSGAM(LP, 2) = GAM;
    }

    // 3. Shaft.
    shaft::glob(io, cs.IBELKA, cs.NE, cs.NQ, cs.NDOF, NP2, cs.NW, cs.NKQ, cs.NOK, cs.L, cs.DZM,
                cs.DWM, cs.DZB, cs.DWB, cs.QQ, cs.E, cs.RO, cs.NU, cs.UG, cs.DISP, cs.RE, cs.K,
                cs.POM, cs.POMF, cs.F);

    // 4. Map of the pass, .SLD first; the reactions shown are those of RE1.
    write_map(files.out10, cs, ITERG, cs.RE1);
    write_map(files.console, cs, ITERG, cs.RE1);

    // 5. The final pass ends the loop.
    if (LAST != 0) return true;

    // 6. Convergence test, stopping at the first entry that fails.
    bool converged = true;
    for (int i = 1; i <= NP2; ++i) {
      if (std::fabs(cs.RE(i) - cs.RE2(i)) > std::fabs(cs.RTOL * cs.RE(i)) + cs.ATOL) {
        converged = false;
        break;
      }
    }

    // 7. Converged: one final pass with the new reactions taken whole.
    if (converged) {
      LAST = 1;
      for (int i = 1; i <= NP2; ++i) cs.RE1(i) = cs.RE(i);
      continue;
    }

    // 8. Unconverged: relax, count the pass, rewind the map file.
    for (int i = 1; i <= NP2; ++i) {
      cs.RE2(i) = cs.RE(i);
      cs.RE1(i) = cs.RE1(i) + cs.RELAXG * (cs.RE(i) - cs.RE1(i));
    }
    ITERG = ITERG + 1;
    files.out10.rewind();
    if (ITERG > cs.ITERGM) {
      static constexpr const char* kStop = R"(//5X," OBLICZENIA PRZERWANO  ITERG > ITERGM "//)";
      textio::write_each({&files.console, &files.out10}, kStop, {});
      write_closing_banner(files);
      return false;
    }
  }
}

}  // namespace driver
