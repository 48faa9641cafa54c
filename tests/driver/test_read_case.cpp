// Case input: names, files, arrays of the model, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "case_fixture.hpp"
#include "driver/driver.hpp"

namespace {

struct CaseText {
  std::string name = "ROTOR001";
  std::string head = " 2  2  1  0  0  3000.";
  std::string material = " 2.1E11 7850. 0.3";
  std::string elements = "  1  1  2  0.5  0.1  0.0  0.1  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n";
  std::string loads = "  7  -1000.\n";
  std::string supports = "  1  3";
  std::string dok = " 0.8 1.E-3 1.0 20";
  std::string epp = " 0.5 300.\n 0.4 90.\n";
};

void write_case(const ScratchDir& d, const CaseText& c) {
  d.put("DAN/AANAZWA", nine_lines("nazwa") + c.name + "\n");
  d.put("DAN/" + c.name.substr(0, 8) + std::string(8 - std::min<std::size_t>(8, c.name.size()), ' ') + ".WIR",
        nine_lines("wirnik") + c.head + "\nE RO NU\n" + c.material + "\nelementy\n" + c.elements +
            "obciazenia\n" + c.loads + "podpory\n" + c.supports + "\n");
  const std::string base = "DAN/" + c.name + std::string(8 - std::min<std::size_t>(8, c.name.size()), ' ');
  d.put(base + ".DOK", nine_lines("dok") + c.dok + "\n");
  d.put(base + ".EPP", nine_lines("epp") + c.epp);
}

struct ReadResult {
  int status = 0;
  std::string console;
};

ReadResult run_read(driver::Files& files, driver::Case& cs) {
  files.console.open_memory();
  textio::set_report_channel(&files.console);
  ReadResult r;
  try {
    driver::read_case(files, cs);
  } catch (const textio::RunEnd& e) {
    r.status = e.status;
  }
  r.console = files.console.text();
  driver::close_files(files);
  textio::set_report_channel(nullptr);
  return r;
}

TEST(ReadCase, ReadsTheModelAndEmptiesTheResultFiles) {
  ScratchDir d;
  CaseText c;
  // Elements in any order are stored by their own number.
  c.elements = "  2  2  3  0.6  0.12 0.02 0.11 0.01\n  1  1  2  0.5  0.1  0.0  0.1  0.0\n";
  write_case(d, c);
  d.put("WYN/ROTOR001.REA", "old results\n");
  driver::Files files;
  driver::Case cs;
  ReadResult r = run_read(files, cs);
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console, "");  // nothing on the console in this stage
  EXPECT_EQ(cs.NAZWA, "ROTOR001");
  EXPECT_EQ(cs.NDOF, 12);
  EXPECT_EQ(cs.NP2, 4);
  EXPECT_DOUBLE_EQ(cs.E, 2.1e11);
  EXPECT_EQ(cs.NW(2, 1), 2);
  EXPECT_EQ(cs.NW(2, 2), 3);
  EXPECT_EQ(cs.L(2), 0.6);
  EXPECT_EQ(cs.DZM(2), 0.12);
  EXPECT_EQ(cs.DWM(2), 0.02);
  EXPECT_EQ(cs.DZB(2), 0.11);
  EXPECT_EQ(cs.DWB(2), 0.01);
  EXPECT_EQ(cs.L(1), 0.5);
  EXPECT_EQ(cs.NKQ(1), 7);
  EXPECT_EQ(cs.QQ(1), -1000.0);
  EXPECT_EQ(cs.NOK(1), 1);
  EXPECT_EQ(cs.NOK(2), 3);
  EXPECT_EQ(cs.NOK(3), 9);
  EXPECT_EQ(cs.NOK(4), 11);
  EXPECT_EQ(cs.ITERGM, 20);
  EXPECT_EQ(cs.EPSGAM(1, 1), 0.5);
  EXPECT_EQ(cs.EPSGAM(1, 2), 300.0 * double(0.017453292f));
  // 90 degrees is held as 90 x the single-precision factor, not as pi/2.
  EXPECT_EQ(cs.EPSGAM(2, 2), 1.5707963146269321);
  for (const char* ext : {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"}) {
    EXPECT_TRUE(d.exists(std::string("WYN/ROTOR001") + ext)) << ext;
    EXPECT_EQ(d.get(std::string("WYN/ROTOR001") + ext), "") << ext;
  }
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
  driver::Files files;
  driver::Case cs;
  ReadResult r = run_read(files, cs);
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(cs.NAZWA, "AB      ");
  EXPECT_TRUE(d.exists("WYN/AB      .SLD"));
  EXPECT_EQ(cs.NQ, 0);
  EXPECT_EQ(cs.NWP(2), 3);
  EXPECT_EQ(cs.EPSGAM(1, 1), 0.51234);
  EXPECT_EQ(cs.EPSGAM(1, 2), 300.125 * double(0.017453292f));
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
};

TEST(ReadCase, RefusesDataTheModelCannotTake) {
  for (const Refusal& t : kRefusals) {
    ScratchDir d;
    CaseText c;
    t.change(c);
    write_case(d, c);
    driver::Files files;
    driver::Case cs;
    ReadResult r = run_read(files, cs);
    EXPECT_EQ(r.status, 1) << t.what;
    EXPECT_NE(r.console.find(t.message_part), std::string::npos) << t.what << ": " << r.console;
    EXPECT_NE(r.console.find("WIERSZ"), std::string::npos) << t.what << ": " << r.console;
  }
}

TEST(ReadCase, UnsafeNameTouchesNoResultFile) {
  ScratchDir d;
  CaseText c;
  c.name = "..\\WYN01";
  write_case(d, c);
  d.put("WYN/keep.txt", "x");
  driver::Files files;
  driver::Case cs;
  ReadResult r = run_read(files, cs);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(d.get("WYN/keep.txt"), "x");
  EXPECT_FALSE(d.exists("WYN/..\\WYN01.SLD"));
}

TEST(ReadCase, MissingInputIsRefusedBeforeResultsAreEmptied) {
  ScratchDir d;
  CaseText c;
  write_case(d, c);
  d.put("WYN/ROTOR001.REA", "earlier results\n");
  std::filesystem::remove(d.path() / "DAN/ROTOR001.EPP");
  driver::Files files;
  driver::Case cs;
  ReadResult r = run_read(files, cs);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, " BRAK ZBIORU DAN/ROTOR001.EPP - KANAL 4\n");
  EXPECT_EQ(d.get("WYN/ROTOR001.REA"), "earlier results\n");
}

TEST(ReadCase, GafMattersOnlyWhenIgafIsTwo) {
  for (int igaf : {0, 1, 2}) {
    ScratchDir d;
    CaseText c;
    c.head = " 2 2 1 " + std::to_string(igaf) + " 0 3000.";
    write_case(d, c);
    driver::Files files;
    driver::Case cs;
    ReadResult r = run_read(files, cs);
    EXPECT_EQ(r.status, igaf == 2 ? 1 : 0) << igaf << r.console;
  }
}

TEST(ReadCase, FileEndingEarlyIsReportedWithItsChannel) {
  ScratchDir d;
  CaseText c;
  c.epp = " 0.5 300.\n";  // two supports, one line
  write_case(d, c);
  driver::Files files;
  driver::Case cs;
  ReadResult r = run_read(files, cs);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("KANAL 4"), std::string::npos) << r.console;
}

}  // namespace
