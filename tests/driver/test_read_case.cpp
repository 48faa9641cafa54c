// Case input: the case directory read into a CaseData value, the arrays of
// the model formed from it, the refusals, and when the program empties the
// result files of a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "case_fixture.hpp"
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
  ASSERT_EQ(r.status, Status::Finished) << r.refusal;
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
  driver::Model m;
  driver::form_model(cs, m);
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
  ASSERT_EQ(r.status, Status::Finished) << r.refusal;
  EXPECT_EQ(r.data.NAZWA, "AB      ");
  EXPECT_TRUE(r.data.loads.empty());
  EXPECT_EQ(r.data.supports[1].NWP, 3);
  EXPECT_EQ(r.data.supports[0].EPS0, 0.51234);
  EXPECT_EQ(r.data.supports[0].GAM0, 300.125);
  driver::Model m;
  driver::form_model(r.data, m);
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
    {"zero support stiffness", [](CaseText& c) {
       c.head = " 2 2 1 2 0 3000.";
       c.gaf = " 1.E9 0 0 1.E9 0 0 0 0\n 1.E9 0 0 0. 0 0 0 0\n"; },
     "GAF(4) = 0 - KANAL 40, ZBIOR DAN/ROTOR001.GAF, WIERSZ 11"},
};

TEST(ReadCase, RefusesDataTheModelCannotTake) {
  for (const Refusal& t : kRefusals) {
    ScratchDir d;
    CaseText c;
    t.change(c);
    write_case(d, c);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    EXPECT_EQ(r.status, Status::Refused) << t.what;
    EXPECT_NE(r.refusal.find(t.message_part), std::string::npos) << t.what << ": " << r.refusal;
    EXPECT_NE(r.refusal.find("WIERSZ"), std::string::npos) << t.what << ": " << r.refusal;
    // Files are named within the case directory, wherever that is.
    EXPECT_EQ(r.refusal.find(d.path().string()), std::string::npos) << t.what << ": " << r.refusal;
  }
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

// The program empties the six result files once the input files of the case
// are open: a refusal before that leaves earlier results, one after it
// leaves six empty files.
TEST(ReadCase, ResultFilesAreEmptiedOnceTheInputFilesAreOpen) {
  {
    ScratchDir d;
    CaseText c;
    write_case(d, c);
    d.put("WYN/ROTOR001.REA", "earlier results\n");
    std::filesystem::remove(d.path() / "DAN/ROTOR001.EPP");
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    EXPECT_EQ(in.status, Status::Refused);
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
    EXPECT_EQ(in.status, Status::Refused);
    EXPECT_TRUE(in.past_results);
    const Report r = write_reports(d);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.console, " " + in.refusal + "\n");
    for (const char* ext : kResultFiles) {
      EXPECT_TRUE(d.exists(std::string("WYN/ROTOR001") + ext)) << ext;
      EXPECT_EQ(d.get(std::string("WYN/ROTOR001") + ext), "") << ext;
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
      EXPECT_EQ(r.status, Status::Refused);
      EXPECT_EQ(r.refusal, "BRAK ZBIORU DAN/ROTOR001.GAF - KANAL 40");
    } else {
      EXPECT_EQ(r.status, Status::Finished) << igaf << " " << r.refusal;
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
  ASSERT_EQ(r.status, Status::Finished) << r.refusal;
  EXPECT_EQ(r.data.supports[0].GAF, (std::array<double, 8>{1.E9, 2, 3, 4.E9, 5, 6, 7, 8}));
  EXPECT_EQ(r.data.supports[1].GAF, (std::array<double, 8>{1.E9, 2, 3, 9.E9, 5, 6, 7, 8}));
}

TEST(ReadCase, FileEndingEarlyIsReportedWithItsChannel) {
  ScratchDir d;
  CaseText c;
  c.epp = " 0.5 300.\n";  // two supports, one line
  write_case(d, c);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.refusal, "KONIEC ZBIORU PRZY ODCZYCIE - KANAL 4, ZBIOR DAN/ROTOR001.EPP, WIERSZ 10");
}

TEST(ReadCase, MissingBearingFileIsNamedBySupport) {
  EXPECT_EQ(driver::bearing_file("LOZYSKO1", 1), "DAN/LOZYSKO1.II1");
  EXPECT_EQ(driver::bearing_file("AB      ", 9), "DAN/AB      .II9");
  ScratchDir d;
  CaseText c;
  write_case(d, c);
  std::filesystem::remove(d.path() / "DAN/ROTOR001.II2");
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.refusal, "BRAK ZBIORU DAN/ROTOR001.II2 - KANAL 5");
}

}  // namespace
