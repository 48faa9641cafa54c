// Case directories written from their texts: the input files of a small case
// (or of one changed in a detail) in a scratch directory, and the bearing of
// the small cases.
#pragma once

#include <algorithm>
#include <string>

#include "tests/support/bearing_file.hpp"
#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::test_support {

// Nine text lines, as every data file of a case begins.
inline std::string nine_lines(const std::string& title) {
  std::string s = title + "\n";
  for (int i = 0; i < 8; ++i) s += "komentarz\n";
  return s;
}

// The bearing of the small cases: one lobe from 95 to 445 degrees on a grid
// of 36 x 4, D = 0.1 m, LB = 0.05 m, C = 0.1 mm, no supply pressure.
inline zelbaros::BearingData small_bearing() {
  zelbaros::BearingData b = plain_bearing();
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

// The input files of a case, each part as its text. As it stands: MALY0001,
// a shaft of four elements on plain bearings (36 x 4 grid) at its ends
// (nodes 1 and 5), no loads but its weight, at 3000 rev/min.
struct CaseFiles {
  std::string name = "MALY0001";
  std::string head = " 4  2  0  0  0  3000.";   // NE NP NQ IGAF IBELKA OBR
  std::string material = " 2.1E11 7850. 0.3";    // E RO NU
  std::string elements = " 1 1 2 0.2 0.1 0 0.1 0\n 2 2 3 0.2 0.1 0 0.1 0\n"
                         " 3 3 4 0.2 0.1 0 0.1 0\n 4 4 5 0.2 0.1 0 0.1 0\n";
  std::string loads;                             // lines of node and force
  std::string supports = " 1 5";
  std::string dok = " 0.8 1.E-3 1.0 20";
  std::string epp = " 0.3 300.\n 0.3 300.\n";
  zelbaros::BearingData bearing = small_bearing();  // .II1 and .II2
  std::string bearing_file;  // written as .II1 and .II2 instead of `bearing` when not empty
  std::string gaf;  // written when not empty
  std::string tar;  // the discs' groups; .TAR is written when not empty
  std::string ole;  // the oil's values; .OLE is written when not empty

  // The file of the case with extension `ext`, as the program names it.
  std::string file(const std::string& ext) const {
    return "DAN/" + name + std::string(8 - std::min<std::size_t>(8, name.size()), ' ') + ext;
  }

  void write(const ScratchDir& d) const {
    d.put("DAN/AANAZWA", nine_lines("nazwa") + name + "\n");
    d.put(file(".WIR"), nine_lines("wirnik") + head + "\nE RO NU\n" + material + "\nelementy\n" +
                            elements + "obciazenia\n" + loads + "podpory\n" + supports + "\n");
    d.put(file(".DOK"), nine_lines("dok") + dok + "\n");
    d.put(file(".EPP"), nine_lines("epp") + epp);
    const std::string b = bearing_file.empty() ? bearing_text(bearing) : bearing_file;
    d.put(file(".II1"), b);
    d.put(file(".II2"), b);
    if (!gaf.empty()) d.put(file(".GAF"), nine_lines("gaf") + gaf);
    if (!tar.empty()) d.put(file(".TAR"), nine_lines("tarcze") + tar);
    if (!ole.empty()) d.put(file(".OLE"), nine_lines("olej") + ole);
  }
};

// The small case (CaseFiles as it stands).
inline CaseFiles small_case() { return {}; }

// ROTOR001: two elements of 0.5 m on the same bearings at nodes 1 and 3, a
// force of -1000 N on degree of freedom 7, other starting positions.
inline CaseFiles two_element_case() {
  CaseFiles c;
  c.name = "ROTOR001";
  c.head = " 2  2  1  0  0  3000.";
  c.elements = "  1  1  2  0.5  0.1  0.0  0.1  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n";
  c.loads = "  7  -1000.\n";
  c.supports = "  1  3";
  c.epp = " 0.5 300.\n 0.4 90.\n";
  return c;
}

}  // namespace zelbaros::test_support
