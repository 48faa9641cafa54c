// write_results: the result tables after the final pass: node displacements
// (.PRZ), support reactions (.REA), film coefficients (.GAB) and final journal
// positions (.EPK). The file headings were written at the start of the run
// for .SLD and .CHI; the other four are written here.
#include <utility>

#include "driver/driver.hpp"

namespace driver {

void write_results(Files& files, Case& cs) {
  (void)files;
  // .PRZ: beam type, then the node table in node order.
  textio::write_text(files.out16, cs.IBELKA == 1 ? " BELKA TIMOSHENKI  " : " BELKA BERNOULIEGO ");
  ustaw(files.out16, cs.DISP, cs.NOK, cs.NDOF, cs.NP2);

  // .REA: the reactions from which the final bearing loads were taken.
  for (int s = 1; s <= cs.NP; ++s)
    textio::write(files.out8, R"(5X,2(E11.5,2X))", {cs.RE1(2 * s - 1), cs.RE1(2 * s)});

  // .GAB: coefficients delivered as 11, 21, 12, 22; printed as 11, 12, 21, 22.
  for (int s = 1; s <= cs.NP; ++s) {
    std::swap(cs.GAMBET(s, 2), cs.GAMBET(s, 3));
    std::swap(cs.GAMBET(s, 6), cs.GAMBET(s, 7));
    textio::write(files.out7, R"(8(E9.3,1X))",
                  {cs.GAMBET(s, 1), cs.GAMBET(s, 2), cs.GAMBET(s, 3), cs.GAMBET(s, 4),
                   cs.GAMBET(s, 5), cs.GAMBET(s, 6), cs.GAMBET(s, 7), cs.GAMBET(s, 8)});
  }

  // .EPK: final positions, in the layout of an .EPP file.
  for (int s = 1; s <= cs.NP; ++s)
    textio::write(files.out9, R"(6X,F7.5,5X,F7.3)", {cs.EPSGAM(s, 1), cs.EPSGAM(s, 2) * kRadToDeg});
}

void close_files(Files& files) {
  files.in2.close();
  files.in3.close();
  files.in4.close();
  files.in40.close();
  files.out16.close();
  files.out7.close();
  files.out8.close();
  files.out9.close();
  files.out10.close();
  files.out11.close();
  files.console.close();
}

}  // namespace driver
