// Helpers of the driver tests: case files in a scratch case directory, the
// bearing of the small cases, and whole runs of the program on a directory
// with the console kept in memory.
#pragma once

#include <string>

#include "tests/support/bearing_file.hpp"
#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

// Number of lines of a text.
inline int lines_count(const std::string& text) {
  int n = 0;
  for (char ch : text) n += (ch == '\n');
  return n;
}

// Nine text lines, as every data file of a case begins.
inline std::string nine_lines(const std::string& title) {
  std::string s = title + "\n";
  for (int i = 0; i < 8; ++i) s += "komentarz\n";
  return s;
}

// The bearing of the small cases: one lobe from 95 to 445 degrees on a grid
// of 36 x 4, D = 0.1 m, LB = 0.05 m, C = 0.1 mm, no supply pressure.
inline zelbaros::BearingData small_bearing() {
  zelbaros::BearingData b = rig::plain_bearing();
  b.LB = 0.05;
  b.HLIM = 5.0E-6;
  b.seg[0] = {95.0, 445.0, 0.0, 0.0, 36};
  b.NZ = 4;
  b.ACC = 1.0E-4;
  b.IMAX = 3000;
  b.ISOM = 60;
  b.TOLG = 0.2;
  b.ITGMAX = 40;
  return b;
}

// What the program did with a case directory: its exit status and console.
struct Report {
  zelbaros::Status status;
  std::string console;
};

inline Report write_reports(const ScratchDir& d, const std::string& notice = "") {
  zelbaros::ReportOptions opt;
  opt.notice = notice;
  opt.keep_console = true;
  zelbaros::ReportRun run = zelbaros::write_reports(d.path(), opt);
  return {run.status, std::move(run.console)};
}

// A small two-support case with plain bearings (36 x 4 grid).
struct SmallCase {
  std::string head = " 4  2  0  0  0  3000.";
  std::string E = "2.1E11";
  zelbaros::BearingData bearing = small_bearing();
  std::string gaf;  // written when not empty

  void write(const ScratchDir& d) const {
    d.put("DAN/AANAZWA", nine_lines("nazwa") + "MALY0001\n");
    std::string wir = nine_lines("wirnik") + head + "\nE RO NU\n " + E + " 7850. 0.3\nelementy\n";
    for (int e = 1; e <= 4; ++e)
      wir += " " + std::to_string(e) + " " + std::to_string(e) + " " + std::to_string(e + 1) +
             " 0.2 0.1 0 0.1 0\n";
    wir += "obciazenia\npodpory\n 1 5\n";
    d.put("DAN/MALY0001.WIR", wir);
    d.put("DAN/MALY0001.DOK", nine_lines("dok") + " 0.8 1.E-3 1.0 20\n");
    d.put("DAN/MALY0001.EPP", nine_lines("epp") + " 0.3 300.\n 0.3 300.\n");
    d.put("DAN/MALY0001.II1", rig::bearing_text(bearing));
    d.put("DAN/MALY0001.II2", rig::bearing_text(bearing));
    if (!gaf.empty()) d.put("DAN/MALY0001.GAF", nine_lines("gaf") + gaf);
  }
};
