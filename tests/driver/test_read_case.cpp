// Case input: the case directory read into a CaseData value, the arrays of
// the model formed from it, the refusals, and when the program empties the
// result files of a case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/support/case_builder.hpp"
#include "driver/driver.hpp"

namespace {

using zelbaros::Status;

struct CaseText {
  std::string name = "ROTOR001";
  std::string head = " 2  2  1  0  0  3000.";
  std::string material = " 2.1E11 7850. 0.3";
  std::string elements = "  1  1  2  0.5  0.1  0.0  0.1  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n";
  std::string loads = "  7  -1000.\n";
  std::string supports = "  1  3";
  std::string dok = " 0.8 1.E-3 1.0 20";
  std::string epp = " 0.5 300.\n 0.4 90.\n";
  std::string bearing = rig::bearing_text(small_bearing());  // .II1 and .II2
  std::string gaf;  // written when not empty
  std::string tar;  // the discs' groups; .TAR is written when not empty

  // The file of the case with extension `ext`, as the program names it.
  std::string file(const std::string& ext) const {
    return "DAN/" + name + std::string(8 - std::min<std::size_t>(8, name.size()), ' ') + ext;
  }
};

void write_case(const ScratchDir& d, const CaseText& c) {
  d.put("DAN/AANAZWA", nine_lines("nazwa") + c.name + "\n");
  d.put(c.file(".WIR"), nine_lines("wirnik") + c.head + "\nE RO NU\n" + c.material +
                            "\nelementy\n" + c.elements + "obciazenia\n" + c.loads + "podpory\n" +
                            c.supports + "\n");
  d.put(c.file(".DOK"), nine_lines("dok") + c.dok + "\n");
  d.put(c.file(".EPP"), nine_lines("epp") + c.epp);
  d.put(c.file(".II1"), c.bearing);
  d.put(c.file(".II2"), c.bearing);
  if (!c.gaf.empty()) d.put(c.file(".GAF"), nine_lines("gaf") + c.gaf);
  if (!c.tar.empty()) d.put(c.file(".TAR"), nine_lines("tarcze") + c.tar);
}

const char* const kResultFiles[] = {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"};

TEST(ReadCase, ReadsTheCaseAndWritesNothing) {
  ScratchDir d;
  CaseText c;
  // Elements in any order are stored by their own number.
  c.elements = "  2  2  3  0.6  0.12 0.02 0.11 0.01\n  1  1  2  0.5  0.1  0.0  0.1  0.0\n";
  write_case(d, c);
  d.put("WYN/ROTOR001.REA", "old results\n");
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  EXPECT_EQ(r.refusal, "");
  const zelbaros::CaseData& cs = r.data;
  EXPECT_EQ(cs.NAZWA, "ROTOR001");
  EXPECT_EQ(cs.IGAF, 0);
  EXPECT_EQ(cs.IBELKA, 0);
  EXPECT_EQ(cs.OBR, 3000.0);
  EXPECT_DOUBLE_EQ(cs.E, 2.1e11);
  EXPECT_EQ(cs.RO, 7850.0);
  EXPECT_EQ(cs.NU, 0.3);
  ASSERT_EQ(cs.elements.size(), 2u);
  EXPECT_EQ(cs.elements[1].L, 0.6);
  EXPECT_EQ(cs.elements[1].DZM, 0.12);
  EXPECT_EQ(cs.elements[1].DWM, 0.02);
  EXPECT_EQ(cs.elements[1].DZB, 0.11);
  EXPECT_EQ(cs.elements[1].DWB, 0.01);
  EXPECT_EQ(cs.elements[0].L, 0.5);
  ASSERT_EQ(cs.loads.size(), 1u);
  EXPECT_EQ(cs.loads[0].NKQ, 7);
  EXPECT_EQ(cs.loads[0].QQ, -1000.0);
  ASSERT_EQ(cs.supports.size(), 2u);
  EXPECT_EQ(cs.supports[0].NWP, 1);
  EXPECT_EQ(cs.supports[1].NWP, 3);
  EXPECT_EQ(cs.supports[0].EPS0, 0.5);
  EXPECT_EQ(cs.supports[0].GAM0, 300.0);  // degrees, as read
  EXPECT_EQ(cs.supports[1].GAM0, 90.0);
  EXPECT_EQ(cs.RELAXG, 0.8);
  EXPECT_EQ(cs.RTOL, 1.0e-3);
  EXPECT_EQ(cs.ATOL, 1.0);
  EXPECT_EQ(cs.ITERGM, 20);
  for (const zelbaros::Support& s : cs.supports) {  // each support's bearing file
    EXPECT_EQ(s.bearing.LB, 0.05);
    EXPECT_EQ(s.bearing.seg[0].FI1, 95.0);
    EXPECT_EQ(s.bearing.seg[0].NPTS, 36);
    EXPECT_EQ(s.bearing.NZ, 4);
  }
  // Reading touches no result file.
  EXPECT_EQ(d.get("WYN/ROTOR001.REA"), "old results\n");
  for (const char* ext : kResultFiles) {
    if (std::string(ext) != ".REA") {
      EXPECT_FALSE(d.exists(std::string("WYN/ROTOR001") + ext)) << ext;
    }
  }

  // The arrays of the model.
  zelbaros::driver::Model m;
  zelbaros::driver::form_model(cs, m);
  EXPECT_EQ(m.NDOF, 12);
  EXPECT_EQ(m.NP2, 4);
  EXPECT_EQ(m.NW(2, 1), 2);
  EXPECT_EQ(m.NW(2, 2), 3);
  EXPECT_EQ(m.L(2), 0.6);
  EXPECT_EQ(m.DZM(2), 0.12);
  EXPECT_EQ(m.DWM(2), 0.02);
  EXPECT_EQ(m.DZB(2), 0.11);
  EXPECT_EQ(m.DWB(2), 0.01);
  EXPECT_EQ(m.L(1), 0.5);
  EXPECT_EQ(m.NKQ(1), 7);
  EXPECT_EQ(m.QQ(1), -1000.0);
  EXPECT_EQ(m.NOK(1), 1);
  EXPECT_EQ(m.NOK(2), 3);
  EXPECT_EQ(m.NOK(3), 9);
  EXPECT_EQ(m.NOK(4), 11);
  EXPECT_EQ(m.ITERGM, 20);
  EXPECT_EQ(m.EPSGAM(1, 1), 0.5);
  EXPECT_EQ(m.EPSGAM(1, 2), 300.0 * double(0.017453292f));
  // 90 degrees is held as 90 x the single-precision factor, not as pi/2.
  EXPECT_EQ(m.EPSGAM(2, 2), 1.5707963146269321);
}

TEST(ReadCase, ShortNameNoLoadsAndAnEpkAsEpp) {
  ScratchDir d;
  CaseText c;
  c.name = "AB";
  c.head = " 2  2  0  0  1  3000.";
  c.loads = "";
  // The .EPK layout of an earlier run: nine heading records, then 6X,F7.5,5X,F7.3.
  c.epp = "      0.51234     300.125\n      0.40000      90.000\n";
  write_case(d, c);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  EXPECT_EQ(r.data.NAZWA, "AB      ");
  EXPECT_TRUE(r.data.loads.empty());
  EXPECT_EQ(r.data.supports[1].NWP, 3);
  EXPECT_EQ(r.data.supports[0].EPS0, 0.51234);
  EXPECT_EQ(r.data.supports[0].GAM0, 300.125);
  zelbaros::driver::Model m;
  zelbaros::driver::form_model(r.data, m);
  EXPECT_EQ(m.NQ, 0);
  EXPECT_EQ(m.EPSGAM(1, 1), 0.51234);
  EXPECT_EQ(m.EPSGAM(1, 2), 300.125 * double(0.017453292f));
  // The result files carry the name as it is, blanks included.
  write_reports(d);
  EXPECT_TRUE(d.exists("WYN/AB      .SLD"));
}

struct Refusal {
  const char* what;
  void (*change)(CaseText&);
  const char* message_part;
};

const Refusal kRefusals[] = {
    {"NE below 1", [](CaseText& c) { c.head = " 0 2 1 0 0 3000."; }, "NE = 0"},
    {"NP below 1", [](CaseText& c) { c.head = " 2 0 1 0 0 3000."; }, "NP = 0"},
    {"NP above 9", [](CaseText& c) { c.head = " 2 10 1 0 0 3000."; }, "NP = 10"},
    {"NQ negative", [](CaseText& c) { c.head = " 2 2 -1 0 0 3000."; }, "NQ = -1"},
    {"IBELKA 2", [](CaseText& c) { c.head = " 2 2 1 0 2 3000."; }, "IBELKA = 2"},
    {"OBR zero", [](CaseText& c) { c.head = " 2 2 1 0 0 0."; }, "OBR = 0"},
    {"NDOF beyond 32 bits", [](CaseText& c) { c.head = " 600000000 2 1 0 0 3000."; }, "NE = 600000000"},
    {"element number outside", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  3 3 4 0.5 0.1 0 0.1 0\n"; }, "NUMER ELEMENTU = 3"},
    {"element given twice", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  1 1 2 0.5 0.1 0 0.1 0\n"; }, "POWTORZONY = 1"},
    {"broken chain", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  2 2 4 0.5 0.1 0 0.1 0\n"; }, "DRUGI WEZEL ELEMENTU 2 = 4"},
    {"NKQ outside", [](CaseText& c) { c.loads = " 13 -1000.\n"; }, "NKQ = 13"},
    {"NKQ zero", [](CaseText& c) { c.loads = " 0 -1000.\n"; }, "NKQ = 0"},
    {"supports not increasing", [](CaseText& c) { c.supports = " 3 1"; }, "NWP = 1"},
    {"support node twice", [](CaseText& c) { c.supports = " 2 2"; }, "NWP = 2"},
    {"support node outside", [](CaseText& c) { c.supports = " 1 4"; }, "NWP = 4"},
    {"unsafe name with ..", [](CaseText& c) { c.name = "../ETC01"; }, "NAZWA = '../ETC01'"},
    {"name with a separator", [](CaseText& c) { c.name = "A/B"; }, "NAZWA = 'A/B     '"},
    {"name with a control character", [](CaseText& c) { c.name = "A\tB"; }, "NAZWA = 'A?B     '"},
    {"a number that is not one", [](CaseText& c) { c.head = " 2 2 1 0 0 3000x."; }, "3000x."},
    {"bad bearing data", [](CaseText& c) {
       zelbaros::BearingData b = small_bearing();
       b.NZ = 3;
       c.bearing = rig::bearing_text(b); }, "NZ = 3 - KANAL 5, ZBIOR DAN/ROTOR001.II1, WIERSZ 22"},
    // Data that can only give a meaningless result.
    {"element length zero", [](CaseText& c) {
       c.elements = "  1 1 2 0 0.1 0 0.1 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; },
     "L(1) = 0 - KANAL 2, ZBIOR DAN/ROTOR001.WIR, WIERSZ 14"},
    {"element length negative", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  2 2 3 -0.5 0.1 0 0.1 0\n"; }, "L(2) = -0.5"},
    {"no bending section", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DZB(1) = 0"},
    {"bore as wide as the shaft", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0.1\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DWB(1) = 0.1"},
    {"negative bore", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0.1 -0.01\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DWB(1) = -0.01"},
    {"mass bore wider than the mass section", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 0.1 0.2 0.1 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DWM(1) = 0.2"},
    {"negative mass section", [](CaseText& c) {
       c.elements = "  1 1 2 0.5 -0.1 0 0.1 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DZM(1) = -0.1"},
    {"E zero", [](CaseText& c) { c.material = " 0. 7850. 0.3"; },
     "E = 0 - KANAL 2, ZBIOR DAN/ROTOR001.WIR, WIERSZ 12"},
    {"density negative", [](CaseText& c) { c.material = " 2.1E11 -1. 0.3"; }, "RO = -1"},
    {"Poisson's ratio -1", [](CaseText& c) { c.material = " 2.1E11 7850. -1"; }, "NU = -1"},
    {"Poisson's ratio above 0.5", [](CaseText& c) { c.material = " 2.1E11 7850. 0.51"; },
     "NU = 0.51"},
    {"zero support stiffness", [](CaseText& c) {
       c.head = " 2 2 1 2 0 3000.";
       c.gaf = " 1.E9 0 0 1.E9 0 0 0 0\n 1.E9 0 0 0. 0 0 0 0\n"; },
     "GAF(4) = 0 - KANAL 40, ZBIOR DAN/ROTOR001.GAF, WIERSZ 11"},
    // A decimal comma moves the values after it; the refusal names it where it stands.
    {"decimal comma in a bearing file", [](CaseText& c) {
       c.bearing = rig::bearing_text(small_bearing(),
                                     {"0.0 0.0 0,018 0.1 0.05\n 1.0E-4 1 5.0E-6", "", "", "", ""}); },
     "BLEDNA WARTOSC '0,018' PRZY ODCZYCIE - KANAL 5, ZBIOR DAN/ROTOR001.II1, WIERSZ 10"},
    {"decimal comma in the material", [](CaseText& c) { c.material = " 2,1E11 7850. 0.3"; },
     "BLEDNA WARTOSC '2,1E11' PRZY ODCZYCIE - KANAL 2, ZBIOR DAN/ROTOR001.WIR, WIERSZ 12"},
    // The discs: every value given, a node of the shaft, no negative mass or inertia.
    {"disc at node 0", [](CaseText& c) { c.tar = " 2 100 1 2\n 0 10 1 2\n"; },
     "WEZEL TARCZY(2) = 0 - KANAL 41, ZBIOR DAN/ROTOR001.TAR, WIERSZ 11"},
    {"disc beyond the last node", [](CaseText& c) { c.tar = " 4 10 1 2\n"; }, "WEZEL TARCZY(1) = 4"},
    {"disc of negative mass", [](CaseText& c) { c.tar = " 2 -10 1 2\n"; }, "MASA TARCZY(1) = -10"},
    {"disc of negative Id", [](CaseText& c) { c.tar = " 2 10 -1 0\n"; }, "ID TARCZY(1) = -1"},
    {"disc of negative Ip", [](CaseText& c) { c.tar = " 2 10 1 -2\n"; }, "IP TARCZY(1) = -2"},
    {"disc group cut by a slash", [](CaseText& c) { c.tar = " 2 10 1 /\n"; },
     "IP TARCZY(1) = (BRAK WARTOSCI) - KANAL 41, ZBIOR DAN/ROTOR001.TAR, WIERSZ 10"},
    {"disc with a null node", [](CaseText& c) { c.tar = " , 10 1 2\n"; }, "WEZEL TARCZY(1) = (BRAK"},
    {"disc node not an integer", [](CaseText& c) { c.tar = " 2.0 10 1 2\n"; },
     "BLEDNA WARTOSC '2.0' PRZY ODCZYCIE - KANAL 41"},
    {"disc group cut by the end of the file", [](CaseText& c) { c.tar = " 2 10\n"; },
     "KONIEC ZBIORU PRZY ODCZYCIE - KANAL 41, ZBIOR DAN/ROTOR001.TAR, WIERSZ 10"},
};

TEST(ReadCase, RefusesDataTheModelCannotTake) {
  for (const Refusal& t : kRefusals) {
    ScratchDir d;
    CaseText c;
    t.change(c);
    write_case(d, c);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused) << t.what;
    EXPECT_NE(r.refusal.find(t.message_part), std::string::npos) << t.what << ": " << r.refusal;
    EXPECT_NE(r.refusal.find("WIERSZ"), std::string::npos) << t.what << ": " << r.refusal;
    // Files are named within the case directory, wherever that is.
    EXPECT_EQ(r.refusal.find(d.path().string()), std::string::npos) << t.what << ": " << r.refusal;
  }
}

// The discs of .TAR, each a group up to the end of the file; without the file
// the case has none. Blank lines at the end are nothing.
TEST(ReadCase, ReadsTheDiscsWhenTheCaseHasThem) {
  ScratchDir d;
  CaseText c;
  write_case(d, c);
  zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  EXPECT_TRUE(r.data.discs.empty());
  c.tar = " 2 101.94 0.5 1.0\n\n  3, 0., 0., 0. / a coupling\n  \n\n";
  // The first disc's weight is the case's load of 1000 N at node 2.
  write_case(d, c);
  r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  ASSERT_EQ(r.data.discs.size(), 2u);
  EXPECT_EQ(r.data.discs[0].node, 2);
  EXPECT_EQ(r.data.discs[0].mass, 101.94);
  EXPECT_EQ(r.data.discs[0].Id, 0.5);
  EXPECT_EQ(r.data.discs[0].Ip, 1.0);
  EXPECT_EQ(r.data.discs[1].node, 3);
  EXPECT_EQ(r.data.discs[1].mass, 0.0);
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().text;
}

TEST(ReadCase, UnsafeNameTouchesNoResultFile) {
  ScratchDir d;
  CaseText c;
  c.name = "..\\WYN01";
  write_case(d, c);
  d.put("WYN/keep.txt", "x");
  const Report r = write_reports(d);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(d.get("WYN/keep.txt"), "x");
  EXPECT_FALSE(d.exists("WYN/..\\WYN01.SLD"));
}

// A refused case leaves the results of an earlier run as they were, whether
// it is refused for a missing file or for a value found late in the case.
TEST(ReadCase, ARefusedCaseLeavesEarlierResultsAlone) {
  {
    ScratchDir d;
    CaseText c;
    write_case(d, c);
    d.put("WYN/ROTOR001.REA", "earlier results\n");
    std::filesystem::remove(d.path() / "DAN/ROTOR001.EPP");
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused);
    EXPECT_EQ(in.refusal, "BRAK ZBIORU DAN/ROTOR001.EPP - KANAL 4");
    EXPECT_FALSE(in.past_results);
    const Report r = write_reports(d);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.console, " BRAK ZBIORU DAN/ROTOR001.EPP - KANAL 4\n");
    EXPECT_EQ(d.get("WYN/ROTOR001.REA"), "earlier results\n");
  }
  {
    ScratchDir d;
    CaseText c;
    c.epp = " 0.5 300.\n";  // two supports, one line: refused once the files are open
    write_case(d, c);
    d.put("WYN/ROTOR001.REA", "earlier results\n");
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused);
    EXPECT_TRUE(in.past_results);
    const Report r = write_reports(d);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.console, " " + in.refusal + "\n");
    EXPECT_EQ(d.get("WYN/ROTOR001.REA"), "earlier results\n");
    for (const char* ext : kResultFiles) {
      if (std::string(ext) == ".REA") continue;
      EXPECT_FALSE(d.exists(std::string("WYN/ROTOR001") + ext)) << ext;
    }
  }
}

TEST(ReadCase, GafMattersOnlyWhenIgafIsTwo) {
  for (int igaf : {0, 1, 2}) {
    ScratchDir d;
    CaseText c;
    c.head = " 2 2 1 " + std::to_string(igaf) + " 0 3000.";
    write_case(d, c);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    if (igaf == 2) {
      EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused);
      EXPECT_EQ(r.refusal, "BRAK ZBIORU DAN/ROTOR001.GAF - KANAL 40");
    } else {
      EXPECT_EQ(r.status, zelbaros::ReadStatus::Read) << igaf << " " << r.refusal;
    }
  }
}

// A null value of a .GAF line keeps what the same entry had on the line before.
TEST(ReadCase, GafNullValueKeepsTheEntryOfTheLineBefore) {
  ScratchDir d;
  CaseText c;
  c.head = " 2 2 1 2 0 3000.";
  c.gaf = " 1.E9 2 3 4.E9 5 6 7 8\n ,,, 9.E9 /\n";
  write_case(d, c);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  EXPECT_EQ(r.data.supports[0].GAF, (std::array<double, 8>{1.E9, 2, 3, 4.E9, 5, 6, 7, 8}));
  EXPECT_EQ(r.data.supports[1].GAF, (std::array<double, 8>{1.E9, 2, 3, 9.E9, 5, 6, 7, 8}));
}

TEST(ReadCase, FileEndingEarlyIsReportedWithItsChannel) {
  ScratchDir d;
  CaseText c;
  c.epp = " 0.5 300.\n";  // two supports, one line
  write_case(d, c);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused);
  EXPECT_EQ(r.refusal, "KONIEC ZBIORU PRZY ODCZYCIE - KANAL 4, ZBIOR DAN/ROTOR001.EPP, WIERSZ 10");
}

TEST(ReadCase, MissingBearingFileIsNamedBySupport) {
  EXPECT_EQ(zelbaros::driver::bearing_file("LOZYSKO1", 1), "DAN/LOZYSKO1.II1");
  EXPECT_EQ(zelbaros::driver::bearing_file("AB      ", 9), "DAN/AB      .II9");
  ScratchDir d;
  CaseText c;
  write_case(d, c);
  std::filesystem::remove(d.path() / "DAN/ROTOR001.II2");
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused);
  EXPECT_EQ(r.refusal, "BRAK ZBIORU DAN/ROTOR001.II2 - KANAL 5");
}

// What the format accepts but is probably a mistake: each warning names the
// file and the line; the case is read all the same.
TEST(ReadCase, WarnsOfProbableMistakesWithFileAndLine) {
  struct Row {
    const char* what;
    void (*change)(CaseText&);
    const char* file;
    int line;
    const char* text_part;
  };
  const Row rows[] = {
      // NU reads as 0 and the 3 is left over: both are said.
      {"decimal comma between digits", [](CaseText& c) { c.material = " 2.1E11 7850. 0,3"; },
       "DAN/ROTOR001.WIR", 12, "'0,3': a comma between two digits"},
      {"decimal comma named as the whole number", [](CaseText& c) { c.material = " 2.1E11 7850. 0,25"; },
       "DAN/ROTOR001.WIR", 12, "'0,25': a comma between two digits"},
      {"decimal comma leaves a value over", [](CaseText& c) { c.material = " 2.1E11 7850. 0,3"; },
       "DAN/ROTOR001.WIR", 12, "ignored: '3'"},
      {"values left over", [](CaseText& c) { c.material = " 2.1E11 7850. 0.3 0.25"; },
       "DAN/ROTOR001.WIR", 12, "more values on the line than are read; ignored: '0.25'"},
      {"positive structure stiffness", [](CaseText& c) {
         c.head = " 2 2 1 2 0 3000.";
         c.gaf = " -1.E9 0 0 -1.E9 0 0 0 0\n 1.E9 0 0 -1.E9 0 0 0 0\n"; },
       "DAN/ROTOR001.GAF", 11, "entered as a negative number"},
      {"journal started outside its bore", [](CaseText& c) { c.epp = " 0.5 300.\n 1.2 90.\n"; },
       "DAN/ROTOR001.EPP", 11, "EPS = 1.2"},
      {"no relaxation of the reactions", [](CaseText& c) { c.dok = " 0. 1.E-3 1.0 20"; },
       "DAN/ROTOR001.DOK", 10, "RELAXG = 0"},
      {"IGAF neither rigid nor 2", [](CaseText& c) { c.head = " 2 2 1 3 0 3000."; },
       "DAN/ROTOR001.WIR", 10, "IGAF = 3"},
      {"film floor above the clearance", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.HLIM = 2.0E-4;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 10, "HLIM = 0.0002 is not below the clearance"},
      {"overlapping lobes", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.NSEG = 2;
         b.seg[0] = {0.0, 200.0, 0.0, 0.0, 36};
         b.seg[1] = {180.0, 350.0, 0.0, 0.0, 36};
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 13, "lobe 2 starts at 180 degrees, before lobe 1 ends"},
      // The coarsest grid that keeps the film coefficients within a few per
      // cent: 10 degrees per division, 4 axial divisions.
      {"coarse circumferential grid", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.NSEG = 2;
         b.seg[0] = {0.0, 100.0, 0.0, 0.0, 10};  // 10 degrees: no warning
         b.seg[1] = {110.0, 450.0, 0.0, 0.0, 32};
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 19, "NPTS(2) = 32 divisions of a 340-degree lobe, 10.6 degrees each: "
       "coarser than 10 degrees, the film coefficients may be off by 5 % or more; give at least 34"},
      {"coarse axial grid", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.NZ = 2;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 22, "NZ = 2: fewer than 4 axial divisions"},
      // Values in other units, and what else leads a new user astray.
      {"element length in millimetres", [](CaseText& c) {
         c.elements = "  1  1  2  500  0.1  0.0  0.1  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n"; },
       "DAN/ROTOR001.WIR", 14, "L(1) = 500 m: longer than any rotor"},
      {"rotor longer than 20 m", [](CaseText& c) {
         c.elements = "  1  1  2  12  0.1  0.0  0.1  0.0\n  2  2  3  12  0.1  0.0  0.1  0.0\n"; },
       "DAN/ROTOR001.WIR", 15, "the rotor is 24 m long up to element 2"},
      {"shaft diameter in millimetres", [](CaseText& c) {
         c.elements = "  1  1  2  0.5  100  0.0  100  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n"; },
       "DAN/ROTOR001.WIR", 14, "a diameter over 5 m"},
      {"node number given as the degree of freedom", [](CaseText& c) { c.loads = "  2  -1000.\n"; },
       "DAN/ROTOR001.WIR", 17, "NKQ = 2 is a rotation (a moment in the x plane at node 1); "
                               "if node 2 was meant, its force in y is NKQ = 7"},
      {"IGAF 1 is rigid", [](CaseText& c) { c.head = " 2 2 1 1 0 3000."; },
       "DAN/ROTOR001.WIR", 10, "IGAF = 1: only 2"},
      {"journal diameter in millimetres", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.D = 100.0;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 10, "D = 100 m: a journal diameter over 5 m"},
      {"relative clearance too large", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.C = 1.0E-3;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 10, "the relative clearance 2C/D = 0.02 is outside 0.0003 ... 0.01"},
      {"relative clearance too small", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.C = 1.0E-6;
         b.HLIM = 1.0E-7;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 10, "the relative clearance 2C/D = 2E-05 is outside"},
      {"clearance not below the radius", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.C = 0.06;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 10, "C = 0.06 m is not below the journal radius D/2 = 0.05 m"},
      {"viscosity in mPa s", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.ETA = 20.0;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 10, "ETA = 20 Pa s is outside 1E-4 ... 1 Pa s"},
      {"viscosity too thin for oil", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.ETA = 1.0E-5;
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.II1", 10, "ETA = 1E-05 Pa s is outside"},
      {"Sommerfeld number far below the bearing range", [](CaseText& c) { c.loads = "  7  -1.E9\n"; },
       "DAN/ROTOR001.II1", 10, "the Sommerfeld number at the first load estimate"},
      {"Sommerfeld number far above the bearing range", [](CaseText& c) { c.head = " 2 2 1 0 0 300000."; },
       "DAN/ROTOR001.II2", 10, "is outside 0.001 ... 50, where journal bearings run: check the units "
                               "of D, LB, C (m), ETA (Pa s) and of the loads (N), unless the "
                               "bearing truly carries almost nothing ("},
      {"start outside a preloaded bore", [](CaseText& c) {
         zelbaros::BearingData b = small_bearing();
         b.NSEG = 2;
         b.seg[0] = {10.0, 170.0, 0.0, -0.8, 36};
         b.seg[1] = {190.0, 350.0, 0.0, 0.8, 36};
         c.bearing = rig::bearing_text(b); },
       "DAN/ROTOR001.EPP", 10, "EPS = 0.5 at GAM = 300 degrees lies outside the bore of support 1: "
                               "EPS is measured on the lobe clearance C, and lobe 2 (preload 0.8) "
                               "leaves the journal about 0.2 of it"},
      // A disc's weight is a load of .WIR; the check compares the two.
      {"disc without its weight as a load", [](CaseText& c) { c.tar = " 1 10 0.1 0.2\n"; },
       "DAN/ROTOR001.TAR", 10, "the downward load at node 1 is 0 N, less than the weight"},
      {"load without its disc", [](CaseText& c) {
         c.loads = "  7  -1000.\n";
         c.tar = " 3 10 0.1 0.2\n 1 0 0 0\n"; },
       "DAN/ROTOR001.WIR", 17, "a downward load of 1000 N at node 2 and no disc there"},
      {"polar moment above twice the diametral", [](CaseText& c) {
         c.loads = "  7  -98.1\n";
         c.tar = " 2 10 0.2 0.1\n 2 0 0.1 0.3\n"; },
       "DAN/ROTOR001.TAR", 11, "Ip = 0.3 is more than twice Id = 0.1"},
  };
  for (const Row& row : rows) {
    ScratchDir d;
    CaseText c;
    row.change(c);
    write_case(d, c);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << row.what << ": " << r.refusal;
    bool found = false;
    for (const zelbaros::Warning& w : r.warnings)
      if (w.file == row.file && w.line == row.line &&
          w.text.find(row.text_part) != std::string::npos)
        found = true;
    std::string seen;
    for (const zelbaros::Warning& w : r.warnings)
      seen += w.file + ":" + std::to_string(w.line) + ": " + w.text + "\n";
    EXPECT_TRUE(found) << row.what << "\n" << seen;
    EXPECT_EQ(seen.find("NPTS(1)"), std::string::npos) << row.what << "\n" << seen;
  }
  // Only a clearance not below the radius is a value no machine has.
  {
    ScratchDir d;
    CaseText c;
    zelbaros::BearingData b = small_bearing();
    b.C = 0.06;
    c.bearing = rig::bearing_text(b);
    write_case(d, c);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_TRUE(r.warnings.front().impossible);
  }
  // Warnings met before a refusal are kept with it.
  {
    ScratchDir d;
    CaseText c;
    c.material = " 2.1E11 7850. 0,3";
    c.supports = "  1  1";
    write_case(d, c);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    ASSERT_EQ(r.status, zelbaros::ReadStatus::Refused);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings.front().line, 12);
    EXPECT_NE(r.warnings.front().text.find("'0,3'"), std::string::npos);
  }
  // The plain case gives none.
  ScratchDir d;
  write_case(d, CaseText{});
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().file << ": " << r.warnings.front().text;
}

// An input that is not a regular file is refused at once, by name: a FIFO
// would block the run, a device would never end.
TEST(ReadCase, InputsThatAreNotRegularFilesAreRefused) {
  struct Row {
    const char* ext;
    int unit;
    void (*make)(const std::filesystem::path&);
  };
  const Row rows[] = {
      {".WIR", 2, [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {".DOK", 3, [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {".EPP", 4, [](const std::filesystem::path& p) {
         std::filesystem::create_symlink("/dev/zero", p); }},
      {".II2", 5, [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {".TAR", 41, [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
  };
  for (const Row& r : rows) {
    ScratchDir d;
    CaseText c;
    write_case(d, c);
    const std::filesystem::path p = d.path() / c.file(r.ext);
    std::filesystem::remove(p);
    r.make(p);
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused) << r.ext;
    EXPECT_EQ(in.refusal, "ZBIOR " + c.file(r.ext) + " NIE JEST ZWYKLYM PLIKIEM - KANAL " +
                              std::to_string(r.unit));
  }
}

}  // namespace
